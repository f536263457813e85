// The client's shell, headless on the Qt platform, against a real studio: free play from the
// start screen to a laid-out game screen, followed through the observer and the studio's
// request log.

#include "integration/studio/StudioProcess.h"

#include "app/FreshProcess.h"
#include "app/Observer.h"
#include "app/RouletteMobile.h"
#include "display/StageView.h"
#include "display/TextField.h"
#include "login/InputField.h"
#include "login/MobileLoginForm.h"
#include "login/MobileStartup.h"
#include "platform/qt/QtPlatform.h"
#include "stores/Balance.h"
#include "support/WaitUntil.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"
#include "utilities/SettingsFile.h"

#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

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

// A file that does not exist yet gives an empty list, so tests can poll a file another process is
// still about to create. A last line without its newline is returned as well.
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
    // Only the order of the step numbers counts, so gaps between them do not matter. Documents
    // with the same number may arrive in any order among themselves.
    const std::map<std::string, int> stepOf = {
        {"/cgibin/mobile_launcher.jsp", 1},       {"/player/games/assets/globalurls.xml", 3},
        {"/player/games/assets/settings.xml", 3}, {"/player/games/languages/en.xml", 4},
        {"/player/games/styles/generic.xml", 4},  {"/cgibin/roulette/state.jsp", 5},
        {"/cgibin/roulette/gamedata.jsp", 5},     {"/cgibin/tableconfig.jsp", 5},
        {"/cgibin/balance_free.jsp", 6},
    };
    // The balance request is the last of the chain and can come after the layout is reported, so
    // the log is fetched again and again until it shows up.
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
        // Requests that are not part of the chain, whatever they are, take no part in the order or
        // the count.
        if (step == stepOf.end()) {
            continue;
        }
        chain.push_back(path);
        // Equal steps pass, later ones raise the mark: 3, 3, 4 is fine, while 5 followed by 4
        // fails.
        EXPECT_GE(step->second, lastStep) << path << " came after a later step";
        lastStep = step->second;
    }
    // A document requested twice makes the chain longer than the map, and a missing one makes it
    // shorter.
    EXPECT_EQ(chain.size(), stepOf.size());
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front(), "/cgibin/mobile_launcher.jsp");
    EXPECT_EQ(chain.back(), "/cgibin/balance_free.jsp");
}

// Matches the text of a JSON line without parsing it, so it relies on the observer writing no
// space after the colon. The closing quote is part of the pattern: "state" does not match an event
// called "state_changed".
bool hasEvent(const std::vector<std::string>& lines, const std::string& event) {
    for (const auto& line : lines) {
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Sets up everything below the shell: a running studio, the client's settings, the Qt platform and
// an open observer. Tests build the view and the shell themselves, and TearDown() takes all of it
// down in a fixed order.
class ShellStudio : public testing::Test {
protected:
    void SetUp() override {
        // The studio comes first because the client.ini read next lies in its data directory.
        studio.start();
        SettingsFile settings;
        const auto loaded = settings.load((studio.dataDir() + "/client.ini").toStdString());
        ASSERT_TRUE(loaded.ok) << loaded.error;
        // The settings go into GlobalConfig's static state, and they must be there before a test
        // builds the shell.
        GlobalConfig::applySettings(settings.all());
        qt = std::make_unique<QtPlatform>(
            QtPlatformOptions{settings.get("CA_FILE"), storage.path().toStdString() + "/storage", {}});
        // The Platform gives access to services that belong to `qt`, so `qt` has to outlive it.
        platform = std::make_unique<Platform>(qt->platform());
        observeFile = storage.path().toStdString() + "/observe.jsonl";
        // Opened before any shell exists, so the observation covers the shell from its
        // construction on.
        ASSERT_TRUE(Observer::getInstance().open(observeFile, platform->scheduler));
    }
    void TearDown() override {
        // Users go before what they use: the shell was built on the view and the platform, the
        // view on the platform's frames, and the observer was given its scheduler. Relying on
        // member order would not close the observer, which is a singleton and outlives the
        // fixture.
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
        // Counted, not just looked for, because a second layout would be a fault too. A popup line
        // at any point fails the test and is printed.
        laidOutLines += line.find("\"event\":\"laid_out\"") != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find("\"event\":\"popup\""), std::string::npos) << line;
    }
    EXPECT_EQ(laidOutLines, 1);

    expectChainOrder(studio);
    EXPECT_FALSE(GlobalConfig::USER_ID.empty());
    EXPECT_FALSE(GlobalConfig::TABLE_NAME.empty());
}

// Real play with an account of the studio, logged in through the form as a player does.
class ShellStudioRealPlay : public ShellStudio {
protected:
    void SetUp() override {
        // The account is added before the base class starts the studio. A failed ASSERT in SetUp()
        // keeps the test body from running.
        ASSERT_EQ(studio.addUser(kName, kPassword), 0);
        ShellStudio::SetUp();
        // Set after the base setup, so the trace begins with the test's own use of the client. The
        // sink holds a pointer to this fixture.
        Debug::setSink([this](const std::string& line) { trace += line + "\n"; });
    }
    void TearDown() override {
        // The sink is global and points into this object, so it is taken out before the fixture
        // goes away.
        Debug::setSink(nullptr);
        ShellStudio::TearDown();
    }

    // Every text the screen draws: each text field's plain and rich text.
    [[nodiscard]] QString screenTexts() const {
        // Fields are read whether or not they are visible. Plain and rich text are both taken,
        // since a secret could stand in either one.
        QString texts;
        for (QGraphicsItem* item : view->stage().items()) {
            if (const auto* field = dynamic_cast<const TextField*>(item)) {
                texts += field->text() + QLatin1Char('\n') + field->htmlText() + QLatin1Char('\n');
            }
        }
        return texts;
    }

    static inline const QString kName = QStringLiteral("dora");
    // Holds a space and characters with a special meaning in XML, HTML and URLs, so the login only
    // works if it is escaped properly on the way. Its percent-encoded form differs from the plain
    // one, which is why the search below looks for both.
    static inline const QString kPassword = QStringLiteral("s3cr3t <pass>&\"word\"");
    std::string trace;
};

// Each output of a login and of the deposit page's use is searched for every secret: the
// password, the operator's credentials, the game session and the site session.
TEST_F(ShellStudioRealPlay, NoSecretReachesTheTraceObserverLogsOrScreen) {
    view = std::make_unique<StageView>(platform->frames);
    shell = std::make_unique<RouletteMobile>(*platform, *view);
    // Loaded again from the same file because SetUp() keeps no copy, and the operator's values are
    // needed here both for the login and as secrets to search for.
    SettingsFile settings;
    ASSERT_TRUE(settings.load((studio.dataDir() + "/client.ini").toStdString()).ok);
    MobileStartup& start = shell->startScreen();
    start.setOperatorCredentials(OperatorCredentials::fromSettings(settings.all()));
    start.chooseReal();
    bool loggedIn = false;
    // Registered before submit(), so the success event cannot be missed.
    start.loginForm().login().addEventListener(TwoStageLogin::LOGIN_SUCCESS,
                                               [&loggedIn](const EventParams&) { loggedIn = true; });
    start.loginForm().setFields(kName, kPassword);
    // The filled form draws dots for the password, on the field and on the screen.
    const QString dots(kPassword.size(), QChar(0x2022));
    EXPECT_EQ(start.loginForm().passwordField().shownText(), dots);
    EXPECT_EQ(start.loginForm().passwordField().child<TextField>("text")->text(), dots);
    QString drawn = screenTexts();
    // Proves that screenTexts() really reaches the password field. Without it, a search that found
    // no password on the screen would say nothing.
    ASSERT_TRUE(drawn.contains(dots));

    start.loginForm().submit();
    ASSERT_TRUE(waitUntil([&loggedIn] { return loggedIn; }, std::chrono::seconds(20))) << trace;
    start.chooseVersion("black");
    ASSERT_TRUE(waitUntil([this] { return shell->laidOut(); }, std::chrono::seconds(20))) << trace;
    // The screen is read a second time because the login form's texts and the game's are shown at
    // different moments. The login's diagnostics text is searched along with them.
    drawn += screenTexts() + QString::fromStdString(start.loginForm().login().diagnostics());
    // Both sessions come into being with the login, so they can only be read now.
    const QString siteSession = QString::fromStdString(GlobalConfig::TRV_SESSION_ID);
    const QString gameSession = QString::fromStdString(start.loginForm().sessionID());
    // The deposit page, opened with the site session as the task bar's cashier button does.
    StudioProcess::Casino browser(studio);
    ASSERT_EQ(browser
                  .get(QStringLiteral("/Contents/Deposit/Options.aspx?TRVSessionID=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(siteSession)))
                  .status,
              200);

    QString observed;
    for (const auto& line : readLines(observeFile)) {
        observed += QString::fromStdString(line) + QLatin1Char('\n');
    }
    const QString requestLog = QString::fromUtf8(studio.controlGet(QStringLiteral("/requests")).toJson());
    const QString remoteLog = QString::fromUtf8(studio.controlGet(QStringLiteral("/remote-log")).toJson());
    // These checks make sure that the outputs hold what the run should have left in them. An empty
    // log would contain no secret either and prove nothing.
    ASSERT_TRUE(requestLog.contains(QStringLiteral("TarvoAuthentication")));
    ASSERT_TRUE(requestLog.contains(QStringLiteral("/Contents/Deposit/Options.aspx")));
    ASSERT_TRUE(observed.contains(QStringLiteral("laid_out")));
    ASSERT_FALSE(trace.empty());
    // The keys name the outputs in failure messages.
    const std::map<std::string, QString> outputs = {
        {"trace", QString::fromStdString(trace)},
        {"observation", observed},
        {"request log", requestLog},
        {"remote log", remoteLog},
        {"studio output", QString::fromUtf8(studio.output())},
        {"screen", drawn},
    };
    const QStringList secrets = {kPassword,
                                 QString::fromLatin1(QUrl::toPercentEncoding(kPassword)),
                                 QString::fromStdString(settings.get("OPERATOR_ID")),
                                 QString::fromStdString(settings.get("OPERATOR_PASSWORD")),
                                 QString::fromStdString(settings.get("TERMINAL_ID")),
                                 siteSession,
                                 gameSession};
    for (const QString& secret : secrets) {
        // An empty string is contained in every text, and a very short one could match by chance,
        // so a missing setting stops the test here with a clear cause.
        ASSERT_GE(secret.size(), 4);
        for (const auto& [name, text] : outputs) {
            // The message names the output but not the secret, so a failure does not copy it into
            // the test log.
            EXPECT_FALSE(text.contains(secret)) << "a secret reached the " << name;
        }
    }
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
    // Errors and normal output share one channel, so a failed run can print both with a single
    // readAll().
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(client, {QStringLiteral("--config"), studio.dataDir() + "/client.ini", QStringLiteral("--storage"),
                           work.path() + "/storage", QStringLiteral("--headless"), QStringLiteral("--play"),
                           QStringLiteral("free"), QStringLiteral("--observe"), QString::fromStdString(observeFile),
                           QStringLiteral("--trace"), QString::fromStdString(traceFile)});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The observation file is the only view into the other process. Until the client creates it,
    // readLines() gives no lines and the wait goes on.
    const bool laidOut =
        waitUntil([&] { return hasEvent(readLines(observeFile), "laid_out"); }, std::chrono::seconds(20));
    // The balance request follows the layout: the client runs until the studio has seen it.
    if (laidOut) {
        expectChainOrder(studio);
    }
    // Read before the client is told to stop, so events of its shutdown do not count.
    const auto lines = readLines(observeFile);
    process.terminate();
    // The client gets five seconds to end by itself and is then killed. This happens before the
    // assertions on the outcome, so a failed one does not leave the test with the client still
    // running.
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
    // An empty password would be found at position 0 of every line and fail the search below for
    // the wrong reason.
    ASSERT_FALSE(password.empty());
    for (const std::string& file : {traceFile, observeFile}) {
        for (const auto& line : readLines(file)) {
            EXPECT_EQ(line.find(password), std::string::npos) << file;
        }
    }
}

}  // namespace
}  // namespace roulette::test
