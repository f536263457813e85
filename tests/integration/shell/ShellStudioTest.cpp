// The client's shell, headless on the Qt platform, against a real studio: free play from the
// start screen to a laid-out game screen, followed through the observer and the studio's
// request log.

#include "integration/studio/StudioProcess.h"

#include "app/FreshProcess.h"
#include "app/Observer.h"
#include "app/RouletteMobile.h"
#include "display/StageView.h"
#include "login/MobileStartup.h"
#include "platform/qt/QtPlatform.h"
#include "stores/Balance.h"
#include "support/WaitUntil.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"
#include "utilities/SettingsFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifndef ROULETTE_MOBILE_BIN
#error "ROULETTE_MOBILE_BIN must name the roulette-mobile executable"
#endif

namespace roulette::test {
namespace {

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Checks that the studio logged the chain's requests once each and step after step (each step's
// documents are requested together, so only the order of the steps is fixed).
void expectChainOrder(StudioProcess& studio) {
    const std::map<std::string, int> stepOf = {
        {"/cgibin/mobile_launcher.jsp", 1},       {"/player/games/assets/globalurls.xml", 3},
        {"/player/games/assets/settings.xml", 3}, {"/player/games/languages/en.xml", 4},
        {"/player/games/styles/generic.xml", 4},  {"/cgibin/roulette/state.jsp", 5},
        {"/cgibin/roulette/gamedata.jsp", 5},     {"/cgibin/tableconfig.jsp", 5},
        {"/cgibin/balance_free.jsp", 6},
    };
    ASSERT_TRUE(waitUntil(
        [&studio] {
            for (const auto& entry : studio.controlGet(QStringLiteral("/requests")).array()) {
                if (entry.toObject().value("path").toString() == QLatin1String("/cgibin/balance_free.jsp")) {
                    return true;
                }
            }
            return false;
        },
        std::chrono::seconds(10)));
    std::vector<std::string> chain;
    int lastStep = 0;
    for (const auto& entry : studio.controlGet(QStringLiteral("/requests")).array()) {
        const std::string path = entry.toObject().value("path").toString().toStdString();
        const auto step = stepOf.find(path);
        if (step == stepOf.end()) {
            continue;
        }
        chain.push_back(path);
        EXPECT_GE(step->second, lastStep) << path << " came after a later step";
        lastStep = step->second;
    }
    EXPECT_EQ(chain.size(), stepOf.size());
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front(), "/cgibin/mobile_launcher.jsp");
    EXPECT_EQ(chain.back(), "/cgibin/balance_free.jsp");
}

bool hasEvent(const std::vector<std::string>& lines, const std::string& event) {
    for (const auto& line : lines) {
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class ShellStudio : public testing::Test {
protected:
    void SetUp() override {
        studio.start();
        SettingsFile settings;
        const auto loaded = settings.load((studio.dataDir() + "/client.ini").toStdString());
        ASSERT_TRUE(loaded.ok) << loaded.error;
        GlobalConfig::applySettings(settings.all());
        qt = std::make_unique<QtPlatform>(
            QtPlatformOptions{settings.get("CA_FILE"), storage.path().toStdString() + "/storage", {}});
        platform = std::make_unique<Platform>(qt->platform());
        observeFile = storage.path().toStdString() + "/observe.jsonl";
        ASSERT_TRUE(Observer::getInstance().open(observeFile, platform->scheduler));
    }
    void TearDown() override {
        shell.reset();
        view.reset();
        Observer::getInstance().close();
        platform.reset();
        qt.reset();
    }

    FreshProcess fresh;
    StudioProcess studio;
    QTemporaryDir storage;
    std::unique_ptr<QtPlatform> qt;
    std::unique_ptr<Platform> platform;
    std::string observeFile;
    std::unique_ptr<StageView> view;
    std::unique_ptr<RouletteMobile> shell;
};

TEST_F(ShellStudio, FreePlayLaysOutTheScreenAfterTheChainsRequestsInOrder) {
    view = std::make_unique<StageView>(platform->frames);
    shell = std::make_unique<RouletteMobile>(*platform, *view);
    shell->startScreen().chooseFreePlay("social");
    ASSERT_TRUE(waitUntil([this] { return shell->laidOut(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(shell->startScreen().isVisible());

    const auto lines = readLines(observeFile);
    int laidOutLines = 0;
    for (const auto& line : lines) {
        laidOutLines += line.find("\"event\":\"laid_out\"") != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find("\"event\":\"popup\""), std::string::npos) << line;
    }
    EXPECT_EQ(laidOutLines, 1);

    expectChainOrder(studio);
    EXPECT_FALSE(GlobalConfig::USER_ID.empty());
    EXPECT_FALSE(GlobalConfig::TABLE_NAME.empty());
}

// The roulette-mobile executable itself, as `./dev demo` runs it, headless with --play free.
TEST(ShellStudioExecutable, HeadlessFreePlayReportsTheLaidOutScreen) {
    const QString client = QStringLiteral(ROULETTE_MOBILE_BIN);
    StudioProcess studio;
    studio.start();
    QTemporaryDir work;
    const std::string observeFile = work.path().toStdString() + "/observe.jsonl";
    const std::string traceFile = work.path().toStdString() + "/trace.txt";
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(client, {QStringLiteral("--config"), studio.dataDir() + "/client.ini", QStringLiteral("--storage"),
                           work.path() + "/storage", QStringLiteral("--headless"), QStringLiteral("--play"),
                           QStringLiteral("free"), QStringLiteral("--observe"), QString::fromStdString(observeFile),
                           QStringLiteral("--trace"), QString::fromStdString(traceFile)});
    ASSERT_TRUE(process.waitForStarted(10000));
    const bool laidOut =
        waitUntil([&] { return hasEvent(readLines(observeFile), "laid_out"); }, std::chrono::seconds(20));
    // The balance request follows the layout: the client runs until the studio has seen it.
    if (laidOut) {
        expectChainOrder(studio);
    }
    const auto lines = readLines(observeFile);
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    ASSERT_TRUE(laidOut) << process.readAll().toStdString();
    EXPECT_TRUE(hasEvent(lines, "state"));
    EXPECT_FALSE(hasEvent(lines, "popup"));

    // Neither the trace nor the observation carries the operator's password.
    const std::string password =
        studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_PASSWORD")).toStdString();
    ASSERT_FALSE(password.empty());
    for (const std::string& file : {traceFile, observeFile}) {
        for (const auto& line : readLines(file)) {
            EXPECT_EQ(line.find(password), std::string::npos) << file;
        }
    }
}

}  // namespace
}  // namespace roulette::test
