// roulette-mobile: the player's client. Parses the command line and the settings file, sets
// up the Qt platform and shows the stage.
#include "display/DemoStage.h"
#include "display/StageView.h"
#include "platform/FrameTicker.h"
#include "platform/qt/QtDevice.h"
#include "platform/qt/QtPlatform.h"
#include "utilities/CommandLine.h"
#include "utilities/Debug.h"
#include "utilities/SettingsFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

using roulette::CommandLine;

constexpr int kUsageError = 2;

// The settings the local studio writes for its client, when no --config is given.
std::string defaultConfigPath() {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/roulette-studio/client.ini";
}

// Options whose features are not in this build yet are accepted, and said so.
void reportUnavailable(const CommandLine& cl) {
    const std::pair<bool, const char*> later[] = {
        {!cl.play.empty(), "--play"},
        {!cl.version.empty(), "--version"},
        {!cl.username.empty(), "--username"},
        {!cl.botFile.empty(), "--bot"},
        {cl.games.has_value(), "--games"},
        {!cl.observeFile.empty(), "--observe"},
        {cl.variant == roulette::ClientVariant::Android, "--variant android"},
    };
    for (const auto& [given, option] : later) {
        if (given)
            std::cerr << "roulette-mobile: " << option << " is not yet available; ignored\n";
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLine cl = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (!cl.error.empty()) {
        std::cerr << "roulette-mobile: " << cl.error << '\n' << CommandLine::usage();
        return kUsageError;
    }

    roulette::SettingsFile settings;
    const std::string configPath = cl.configPath.empty() ? defaultConfigPath() : cl.configPath;
    if (const auto loaded = settings.load(configPath); !loaded.ok) {
        std::cerr << "roulette-mobile: " << loaded.error << '\n';
        return kUsageError;
    }
    for (const auto& [key, value] : cl.overrides)
        settings.set(key, value);
    reportUnavailable(cl);

    if (!cl.traceFile.empty())
        roulette::Debug::setTraceFile(cl.traceFile);
    if (cl.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("roulette-mobile");

    roulette::QtPlatform qtPlatform({settings.get("CA_FILE"), cl.storageDir, cl.launchParameters});
    const roulette::Platform platform = qtPlatform.platform();

    roulette::StageView view(platform.frames);
    roulette::buildDemoStage(view.stage());
    view.onKeyPress = [&qtPlatform](const QKeyEvent& event) { return qtPlatform.device().handleKey(event.key()); };
    view.present(cl.headless);

    if (!cl.screenshotFile.empty()) {
        // After the first turn of the loop, so the stage has been laid out once.
        QTimer::singleShot(0, &view, [&view, &cl] {
            if (!view.saveScreenshot(QString::fromStdString(cl.screenshotFile))) {
                std::cerr << "roulette-mobile: cannot write " << cl.screenshotFile << '\n';
            }
            if (cl.headless)
                QApplication::exit(0);
        });
    }
    return QApplication::exec();
}
