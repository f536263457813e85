// roulette-mobile headless with a choice made on the command line, when its start-up fails:
// against a casino port that refuses connections, and against a real roulette-studio whose
// real-play launcher or one of the later documents keeps failing. Each run shows the player the
// communication error, then ends with status 1 and one line naming the request that failed.
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include "support/RefusingPort.h"

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#ifndef ROULETTE_MOBILE_BIN
#error "ROULETTE_MOBILE_BIN must name the roulette-mobile executable"
#endif

namespace roulette::test {
namespace {

const QString kName = QStringLiteral("dave");
const QString kPassword = QStringLiteral("l0ng enough pass");

struct ClientRun {
    int exitCode = -1;
    QString errors;
    std::vector<QJsonObject> observed;
};

// Runs the client headless to its end (at most 30 s) with `arguments` after the common ones.
ClientRun runClient(const QString& config, const QStringList& arguments, const QString& password = {}) {
    QTemporaryDir work;
    const QString observePath = work.path() + "/observe.jsonl";
    QProcess client;
    client.setStandardOutputFile(QProcess::nullDevice());
    const QStringList passwordArguments =
        password.isEmpty() ? QStringList() : QStringList{QStringLiteral("--password-fd"), QStringLiteral("0")};
    client.start(
        QStringLiteral(ROULETTE_MOBILE_BIN),
        QStringList{"--config", config, "--storage", work.path() + "/storage", "--headless", "--observe", observePath} +
            passwordArguments + arguments);
    if (!password.isEmpty()) {
        client.write((password + '\n').toUtf8());
    }
    client.closeWriteChannel();
    ClientRun run;
    if (!client.waitForFinished(30000)) {
        client.kill();
        client.waitForFinished(5000);
        run.errors = QStringLiteral("still running after 30 s");
        return run;
    }
    run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    run.errors = QString::fromUtf8(client.readAllStandardError());
    run.observed = readObservation(observePath);
    return run;
}

// The lines of the client's own error stream that are not trace lines (those start in capitals).
QStringList errorLines(const QString& errors) {
    QStringList lines;
    for (const QString& line : errors.split('\n')) {
        if (line.startsWith(QStringLiteral("roulette-mobile: "))) {
            lines << line;
        }
    }
    return lines;
}

// The player saw the communication error, and the start screen came back with its choices.
void expectCommunicationErrorShown(const ClientRun& run) {
    bool popup = false;
    bool choicesBack = false;
    for (const QJsonObject& line : run.observed) {
        const QString event = line.value("event").toString();
        if (event == "popup" && line.value("title").toString().contains(QStringLiteral("7002"))) {
            popup = true;
        }
        if (popup && event == "start_screen" && !line.value("waiting").toBool() &&
            (line.value("version").toBool() || line.value("play").toBool())) {
            choicesBack = true;
        }
        EXPECT_NE(event, QStringLiteral("laid_out"));
    }
    EXPECT_TRUE(popup);
    EXPECT_TRUE(choicesBack);
}

TEST(StartupFailure, RefusedFreePlayLaunchEndsAHeadlessRunWithOneLineAndStatus1) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const RefusingPort casino;
    const QString host = QStringLiteral("127.0.0.1:%1").arg(casino.port());
    {
        QFile file(work.path() + "/client.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("FREE_PLAY_HOST=" + host + "\nREAL_PLAY_HOST=" + host + "\n").toUtf8());
    }
    const ClientRun run = runClient(work.path() + "/client.ini", {"--play", "free"});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_EQ(errorLines(run.errors),
              QStringList{"roulette-mobile: start-up failed: freeplay (transport error: connection refused)"})
        << run.errors.toStdString();
    expectCommunicationErrorShown(run);
}

struct LaterFailure {
    const char* play;
    const char* path;  // the studio's path that keeps failing
    const char* id;    // the request the error line names
};

class StartupFailureAtStudio : public testing::TestWithParam<LaterFailure> {};

// A launch or a later document of the chain that fails for good (every attempt refused by the
// studio) ends the run just the same, named by its request.
TEST_P(StartupFailureAtStudio, EndsAHeadlessRunWithTheFailedRequestNamed) {
    StudioProcess studio;
    ASSERT_EQ(studio.addUser(kName, kPassword), 0);
    studio.start();
    (void)studio.controlPost(QStringLiteral("/faults"),
                             {{"path", GetParam().path}, {"kind", "http-error"}, {"status", 503}, {"count", 10}});
    const bool real = std::string(GetParam().play) == "real";
    QStringList arguments{"--play", GetParam().play};
    if (real) {
        arguments << "--username" << kName;
    }
    const ClientRun run = runClient(studio.dataDir() + "/client.ini", arguments, real ? kPassword : QString());
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    const QStringList lines = errorLines(run.errors);
    ASSERT_EQ(lines.size(), 1) << run.errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("roulette-mobile: start-up failed: ") + GetParam().id + " ("))
        << lines[0].toStdString();
    expectCommunicationErrorShown(run);
}

INSTANTIATE_TEST_SUITE_P(Requests, StartupFailureAtStudio,
                         testing::Values(LaterFailure{"real", "/player/mobileGameLauncher.jsp", "realplay"},
                                         LaterFailure{"free", "/player/games/styles/generic.xml", "style"},
                                         LaterFailure{"real", "/cgibin/tableconfig.jsp", "tableconfig"}),
                         [](const testing::TestParamInfo<LaterFailure>& param) {
                             return std::string(param.param.play) + "_" + param.param.id;
                         });

TEST(StartupFailure, HeadlessRealPlayWithoutAUserNameIsAUsageError) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    {
        QFile file(work.path() + "/client.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("REAL_PLAY_HOST=127.0.0.1:1\n");
    }
    const ClientRun run = runClient(work.path() + "/client.ini", {"--play", "real"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("needs --username"))) << run.errors.toStdString();
}

}  // namespace
}  // namespace roulette::test
