// roulette-mobile: the player's client. Parses the command line and the settings file, puts
// the settings into the registry, sets up the Qt platform and the stage window, and runs the
// application shell. `--play free` makes the start screen's free-play choice, as a player would.
// A headless run with a choice never waits for a start-up that has stopped: a failed start-up
// ends it with status 1 and one line on standard error.
#include "app/BotPlan.h"
#include "app/BotPlayer.h"
#include "app/GameStateName.h"
#include "app/Observer.h"
#include "app/RouletteMobile.h"
#include "app/RouletteMobileAndroid.h"
#include "app/StageCapture.h"
#include "display/StageView.h"
#include "login/MobileLoginForm.h"
#include "login/MobileStartup.h"
#include "login/StartTexts.h"
#include "media/ffmpeg/FfmpegNetConnection.h"
#include "platform/FrameTicker.h"
#include "platform/qt/QtDevice.h"
#include "platform/qt/QtPlatform.h"
#include "utilities/CommandLine.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"
#include "utilities/PasswordInput.h"
#include "utilities/SettingsFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace {

using roulette::CommandLine;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr int kLoginFailed = 3;

// The settings the local studio writes for its client, when no --config is given.
std::string defaultConfigPath() {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/roulette-studio/client.ini";
}

// Real play from the command line: the same login form, filled with the user name and the
// password of --password-fd or ROULETTE_PASSWORD; the version follows a successful login. A
// failed login ends the client with its error line on standard error.
void startRealPlay(roulette::MobileStartup& start, const std::string& username, const std::string& password,
                   const std::string& version) {
    start.chooseReal();
    if (username.empty()) {
        return;
    }
    roulette::TwoStageLogin& login = start.loginForm().login();
    login.addEventListener(roulette::TwoStageLogin::LOGIN_SUCCESS, [&start, version](const roulette::EventParams&) {
        QTimer::singleShot(0, [&start, version] { start.chooseVersion(version); });
    });
    login.addEventListener(roulette::TwoStageLogin::LOGIN_FAILURE, [&login](const roulette::EventParams&) {
        std::cerr << "roulette-mobile: " << login.errorLine() << '\n';
        QTimer::singleShot(0, [] { QApplication::exit(kLoginFailed); });
    });
    start.loginForm().setFields(QString::fromStdString(username), QString::fromStdString(password));
    start.loginForm().submit();
}

// Reads and checks the bet plan; false with a message on standard error when it cannot be used.
bool loadBotPlan(const std::string& path, std::vector<roulette::BotPlan::Action>& actions) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "roulette-mobile: cannot read the bet plan " << path << '\n';
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    roulette::BotPlan::Parsed parsed = roulette::BotPlan::parse(text.str());
    if (!parsed.error.empty()) {
        std::cerr << "roulette-mobile: bet plan " << path << ", " << parsed.error << '\n';
        return false;
    }
    actions = std::move(parsed.actions);
    return true;
}

// The screenshot the command line asks for, and the end of a headless run once it is saved.
std::unique_ptr<roulette::StageCapture> planScreenshot(const CommandLine& cl, roulette::RouletteMobile& shell,
                                                       const roulette::StageView& view, roulette::Platform& platform) {
    if (cl.screenshotFile.empty()) {
        return nullptr;
    }
    const bool headless = cl.headless;
    auto capture = std::make_unique<roulette::StageCapture>(shell, view, platform.scheduler, cl.screenshotFile,
                                                            [headless](int status) {
                                                                if (headless)
                                                                    QApplication::exit(status);
                                                            });
    if (!cl.screenshotState.empty()) {
        capture->atState(*roulette::gameStateCode(cl.screenshotState), cl.games);
    } else if (!cl.play.empty()) {
        capture->whenScreenFilled();
    } else {
        capture->now();
    }
    return capture;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> stateNames = roulette::gameStateNames();
    const CommandLine cl = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), stateNames);
    if (cl.help) {
        std::cout << CommandLine::usage(stateNames);
        return 0;
    }
    if (!cl.error.empty()) {
        std::cerr << "roulette-mobile: " << cl.error << "\nTry 'roulette-mobile --help'.\n";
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
    // The language the start screen offers first; the player may choose another there.
    const std::string language = settings.get("LANGUAGE", roulette::StartTexts::codes().front());
    if (!roulette::StartTexts::offered(language)) {
        std::cerr << "roulette-mobile: LANGUAGE must be one of en, it, de\n";
        return kUsageError;
    }
    // The variable is taken out of the environment (and blanked in it) in every case, so no
    // process started later inherits it; --password-fd wins over it.
    std::string password = roulette::PasswordInput::takeFromEnvironment("ROULETTE_PASSWORD");
    if (cl.passwordFd) {
        const std::optional<std::string> given = roulette::PasswordInput::fromDescriptor(*cl.passwordFd);
        if (!given) {
            std::cerr << "roulette-mobile: cannot read a password line from descriptor " << *cl.passwordFd << '\n';
            return kUsageError;
        }
        password = *given;
        if (*cl.passwordFd > STDERR_FILENO)
            ::close(*cl.passwordFd);
    }
    if (cl.play == "real" && !cl.username.empty() && password.empty()) {
        std::cerr << "roulette-mobile: --username needs the password from --password-fd N or ROULETTE_PASSWORD\n";
        return kUsageError;
    }
    // Headless, nobody could type the login in.
    if (cl.play == "real" && cl.username.empty() && cl.headless) {
        std::cerr << "roulette-mobile: --headless --play real needs --username\n";
        return kUsageError;
    }
    // A plan that cannot be played stops everything before anything connects.
    std::vector<roulette::BotPlan::Action> botActions;
    if (!cl.botFile.empty() && !loadBotPlan(cl.botFile, botActions)) {
        return kUsageError;
    }

    // The trace goes to --trace only: it holds the player's ids and the casino's answers, and
    // the terminal carries only what a person running the program needs.
    roulette::Debug::setStandardErrorEnabled(false);
    if (!cl.traceFile.empty() && !roulette::Debug::setTraceFile(cl.traceFile)) {
        std::cerr << "roulette-mobile: cannot write " << cl.traceFile << '\n';
        return kUsageError;
    }
    roulette::GlobalConfig::applySettings(settings.all());
    roulette::GlobalConfig::applyLaunchParameters(cl.launchParameters);

    if (cl.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("roulette-mobile");

    roulette::QtPlatform qtPlatform({settings.get("CA_FILE"), cl.storageDir, cl.launchParameters});
    qtPlatform.setVideoConnections([] { return std::make_unique<roulette::ffmpeg::FfmpegNetConnection>(); });
    roulette::Platform platform = qtPlatform.platform();

    roulette::Observer& observer = roulette::Observer::getInstance();
    if (!cl.observeFile.empty() && !observer.open(cl.observeFile, platform.scheduler)) {
        std::cerr << "roulette-mobile: cannot write " << cl.observeFile << '\n';
        return kUsageError;
    }

    roulette::StageView view(platform.frames);
    std::unique_ptr<roulette::RouletteMobile> client;
    if (cl.variant == roulette::ClientVariant::Android) {
        client = std::make_unique<roulette::RouletteMobileAndroid>(platform, view);
    } else {
        client = std::make_unique<roulette::RouletteMobile>(platform, view);
    }
    roulette::RouletteMobile& shell = *client;
    view.onKeyPress = [&qtPlatform](const QKeyEvent& event) { return qtPlatform.device().handleKey(event.key()); };
    view.present(cl.headless);

    std::unique_ptr<roulette::BotPlayer> bot;
    if (!cl.botFile.empty()) {
        if (cl.headless) {
            // Offscreen: the window is never seen, but it needs its size for the bot's touches.
            view.resize(static_cast<int>(roulette::GlobalConfig::STAGE_WIDTH),
                        static_cast<int>(roulette::GlobalConfig::STAGE_HEIGHT));
            view.show();
        }
        bot = std::make_unique<roulette::BotPlayer>(shell, view, platform, std::move(botActions));
        shell.onBettingOpened = [&bot](int game) { bot->bettingOpened(game); };
    }
    if (cl.headless && !cl.play.empty()) {
        shell.onStartupFailed = [](const roulette::StartupChain::Failure& failure) {
            std::cerr << "roulette-mobile: start-up failed: " << failure.text() << '\n';
            QTimer::singleShot(0, [] { QApplication::exit(kFailed); });
        };
    }
    const std::unique_ptr<roulette::StageCapture> capture = planScreenshot(cl, shell, view, platform);
    if (cl.games) {
        const int games = *cl.games;
        roulette::StageCapture* pictured = cl.screenshotState.empty() ? nullptr : capture.get();
        shell.onGameEnded = [games, pictured](int ended, const std::string&) {
            // With a picture at a state, --games names the game of the picture, which ends the run.
            if (pictured != nullptr) {
                pictured->gameEnded(ended);
            } else if (ended >= games) {
                QTimer::singleShot(0, [] { QApplication::exit(0); });
            }
        };
    }

    shell.startScreen().setOperatorCredentials(roulette::OperatorCredentials::fromSettings(settings.all()));
    shell.startScreen().chooseLanguage(language);
    const std::string version = cl.version.empty() ? std::string("social") : cl.version;
    if (cl.play == "free") {
        QTimer::singleShot(0, &view, [&shell, version] { shell.startScreen().chooseFreePlay(version); });
    } else if (cl.play == "real") {
        QTimer::singleShot(0, &view, [&shell, &cl, password, version] {
            startRealPlay(shell.startScreen(), cl.username, password, version);
        });
    }
    const int status = QApplication::exec();
    observer.close();
    return status;
}
