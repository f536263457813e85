// roulette-mobile, headless in real play, against a real roulette-studio: an account made with
// --add-user logs in through the site login and the game authentication. A wrong password
// ends the client with the site login's error line and no authentication asked; the right one
// reaches a laid-out game screen whose balance is the account's.
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#ifndef ROULETTE_MOBILE_BIN
#error "ROULETTE_MOBILE_BIN must name the roulette-mobile executable"
#endif

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// Each test has a studio of its own, holding one account, and one client process that is handed a
// password at its start. The tests follow the client from outside, through its exit code, standard
// error and observation file and through the studio's request log, and close by searching what was
// written for secrets. The right-password test polls while the client runs, because it also
// inspects the live process; the wrong-password test waits for the client to end by itself.
const QString kName = QStringLiteral("carol");
// The blank and the plus sign make the percent-encoded form differ from the plain one
// (r1ght%20pass%2Bword), so a mistake in encoding either would change the password, and the search
// for secrets needs both forms.
const QString kPassword = QStringLiteral("r1ght pass+word");
const QString kWrongPassword = QStringLiteral("wr0ng pass+word");

enum class PasswordWay { StandardInput, Environment };

class RealPlayLogin : public ::testing::Test {
protected:
    // The account is added before the studio starts, and the request log is emptied last, so that
    // it holds only what the test itself causes. A fatal failure here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        ASSERT_EQ(studio.addUser(kName, kPassword), 0);
        studio.start();
        (void)studio.controlSend("DELETE", QStringLiteral("/requests"));
    }
    // The right-password test leaves its client running, and a failed assertion can too, so the
    // process is ended here, before the members are destroyed.
    void TearDown() override {
        if (client.state() != QProcess::NotRunning) {
            client.kill();
            client.waitForFinished(5000);
        }
    }

    // The password as one line on standard input (--password-fd 0), or in ROULETTE_PASSWORD.
    void startClient(const QString& password, PasswordWay way = PasswordWay::StandardInput) {
        QStringList arguments{"--config",    studio.dataDir() + "/client.ini",
                              "--storage",   work.path() + "/storage",
                              "--headless",  "--play",
                              "real",        "--version",
                              "black",       "--username",
                              kName,         "--observe",
                              observePath(), "--trace",
                              tracePath()};
        if (way == PasswordWay::Environment) {
            // setProcessEnvironment replaces the inherited environment, so the password is added
            // to a full copy of the system's.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ROULETTE_PASSWORD"), password);
            client.setProcessEnvironment(environment);
        } else {
            arguments << QStringLiteral("--password-fd") << QStringLiteral("0");
        }
        client.setStandardOutputFile(QProcess::nullDevice());
        client.start(QStringLiteral(ROULETTE_MOBILE_BIN), arguments);
        ASSERT_TRUE(client.waitForStarted());
        if (way == PasswordWay::StandardInput) {
            client.write((password + '\n').toUtf8());
        }
        // Closed for both ways. Data already written is still delivered first, so the client reads
        // the password line and then the end of input; with the environment way it finds the end
        // of input at once.
        client.closeWriteChannel();
    }

    // What /proc shows of the running client's environment.
    [[nodiscard]] QByteArray clientEnvironment() const {
        // Works only while the client runs, as processId() is 0 afterwards. A file that cannot be
        // opened gives an empty array, in which no password would be found either, so a caller
        // must first check for something that has to be there.
        QFile environ(QStringLiteral("/proc/%1/environ").arg(client.processId()));
        return environ.open(QIODevice::ReadOnly) ? environ.readAll() : QByteArray();
    }

    [[nodiscard]] QString observePath() const { return work.path() + "/observe.jsonl"; }
    [[nodiscard]] QString tracePath() const { return work.path() + "/trace.txt"; }

    // Neither the trace, the observation, the client's standard error nor the studio's request
    // log, remote log or output holds the password or an operator credential.
    void expectNoSecretWritten() {
        QByteArray written;
        for (const QString& path : {tracePath(), observePath()}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            written += file.readAll();
        }
        // Shows that the trace really covers the login; without it, an empty trace would pass the
        // search below.
        ASSERT_TRUE(written.contains("LOGIN: "));
        written += client.readAllStandardError();
        written += studio.controlGet(QStringLiteral("/requests")).toJson();
        written += studio.controlGet(QStringLiteral("/remote-log")).toJson();
        written += studio.output();
        // The password is looked for both as typed and as it would stand percent-encoded in a URL
        // or a form body.
        for (const QString& secret :
             {kPassword, QString::fromLatin1(QUrl::toPercentEncoding(kPassword)), kWrongPassword,
              studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_ID")),
              studio.setting(QStringLiteral("client.ini"), QStringLiteral("OPERATOR_PASSWORD")),
              studio.setting(QStringLiteral("client.ini"), QStringLiteral("TERMINAL_ID"))}) {
            EXPECT_FALSE(written.contains(secret.toUtf8())) << secret.toStdString();
        }
    }

    [[nodiscard]] std::vector<QJsonObject> observed() const { return readObservation(observePath()); }

    // Each element is the whole logged request as compact JSON, not just its path, so callers join
    // the list and search it for a substring.
    [[nodiscard]] QStringList requestedPaths() {
        QStringList paths;
        for (const auto& entry : studio.controlGet(QStringLiteral("/requests")).array()) {
            paths << QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact);
        }
        return paths;
    }

    // Members are destroyed in reverse order: the client goes first, then the studio, and the
    // folder with the client's files last.
    QTemporaryDir work;
    StudioProcess studio;
    QProcess client;
};

TEST_F(RealPlayLogin, WrongPasswordFailsAtTheSiteLoginWithoutAuthentication) {
    startClient(kWrongPassword);
    ASSERT_TRUE(client.waitForFinished(20000));
    EXPECT_EQ(client.exitCode(), 3);
    EXPECT_TRUE(client.readAllStandardError().contains(
        "The user name or the password is not right. Check both and tap LOGIN again. (SA 2008)"));
    const QString log = requestedPaths().join('\n');
    EXPECT_TRUE(log.contains(QStringLiteral("/WebServices/Login.aspx"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("TarvoAuthentication"))) << log.toStdString();
    // The observation saw the form come back with its error line.
    bool formWithError = false;
    // The flag stays set once one line matches, so start_screen lines before or after it do no
    // harm, but the login form and its error must be in the same line.
    for (const QJsonObject& line : observed()) {
        formWithError =
            formWithError ||
            (line.value("event").toString() == "start_screen" && line.value("login").toBool() &&
             line.value("login_error").toString() ==
                 QStringLiteral(
                     "The user name or the password is not right. Check both and tap LOGIN again. (SA 2008)"));
    }
    EXPECT_TRUE(formWithError);
    expectNoSecretWritten();
}

// The password handed over either way logs in, and the running client's environment never
// shows it, not even when it came in the environment.
class RealPlayLoginWays : public RealPlayLogin, public ::testing::WithParamInterface<PasswordWay> {};

TEST_P(RealPlayLoginWays, RightPasswordReachesTheGameScreenWithTheAccountsBalance) {
    // Money on the account first, through the site's deposit page.
    StudioProcess::Casino casino(studio);
    const auto login = casino.post(QStringLiteral("/WebServices/Login.aspx"),
                                   {{QStringLiteral("userName"), kName},
                                    {QStringLiteral("password"), kPassword},
                                    {QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1")}});
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(login.body.constData(), static_cast<std::size_t>(login.body.size())));
    // The session id is in MemberDetails/TRVSessionID under the root element. pugixml gives an
    // empty text for a missing node, so an answer without the id leads to an empty `site` and not
    // to a crash.
    const QString site =
        QString::fromUtf8(document.document_element().child("MemberDetails").child("TRVSessionID").text().get());
    ASSERT_EQ(casino
                  .post(QStringLiteral("/Contents/Deposit/Options.aspx?TRVSessionID=") + site,
                        {{QStringLiteral("amount"), QStringLiteral("321.75")}})
                  .status,
              200);

    startClient(kPassword, GetParam());
    QString balance;
    const bool shown = waitUntil(
        [&] {
            // Every poll reads the file from its start, so the flag starts anew each time.
            // Readouts before laid_out are skipped and the last one after it wins: with readouts,
            // laid_out, readouts, only the third line sets the balance. A line caught half written
            // parses to an empty object and is picked up by a later poll.
            bool laidOut = false;
            for (const QJsonObject& line : observed()) {
                laidOut = laidOut || line.value("event").toString() == "laid_out";
                if (laidOut && line.value("event").toString() == "readouts") {
                    balance = line.value("balance").toString();
                }
            }
            return laidOut && !balance.isEmpty();
        },
        30s);
    ASSERT_TRUE(shown) << client.readAllStandardError().toStdString();
    // Only the amount is looked for, so other characters around it in the readout do not matter.
    EXPECT_TRUE(balance.contains(QStringLiteral("321.75"))) << balance.toStdString();
    // The client has to be alive still for its environment to be read below.
    EXPECT_EQ(client.state(), QProcess::Running);
    EXPECT_TRUE(requestedPaths().join('\n').contains(QStringLiteral("TarvoAuthentication")));
    const QByteArray environment = clientEnvironment();
    // PATH proves that the environment was really read, which gives the absence of the password
    // its meaning.
    ASSERT_TRUE(environment.contains("PATH="));
    EXPECT_FALSE(environment.contains(kPassword.toUtf8()));
    expectNoSecretWritten();
}

INSTANTIATE_TEST_SUITE_P(Ways, RealPlayLoginWays,
                         ::testing::Values(PasswordWay::StandardInput, PasswordWay::Environment),
                         [](const ::testing::TestParamInfo<PasswordWay>& way) {
                             return way.param == PasswordWay::Environment ? "Environment" : "StandardInput";
                         });

}  // namespace
}  // namespace roulette::test
