// A bet plan that cannot be played stops roulette-mobile before anything starts.
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef ROULETTE_MOBILE_BIN
#error "ROULETTE_MOBILE_BIN must name the roulette-mobile executable"
#endif

namespace roulette::test {
namespace {

// The file is flushed and closed when it goes out of scope, so the client started afterwards reads
// the whole text. A failed assertion leaves only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(BotPlanCommandLine, MalformedPlanNamesItsLineAndExitsWith2BeforeConnecting) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // A casino that would see any connection the client made.
    QTcpServer casino;
    // With no port given the system picks a free one, which is read back for the client's
    // configuration.
    ASSERT_TRUE(casino.listen(QHostAddress::LocalHost));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(casino.serverPort());
    writeFile(work.path() + "/client.ini", ("FREE_PLAY_HOST=" + host + "\nSITE_URL=https://" + host + "\n").toUtf8());
    writeFile(work.path() + "/plan.txt", "chip 5\nbet 20\n");

    QProcess client;
    client.start(QStringLiteral(ROULETTE_MOBILE_BIN),
                 {"--config", work.path() + "/client.ini", "--storage", work.path() + "/storage", "--headless",
                  "--play", "free", "--bot", work.path() + "/plan.txt", "--observe", work.path() + "/observe.jsonl"});
    ASSERT_TRUE(client.waitForFinished(10000));
    // Checked first because an exit code means nothing after a crash.
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 2);
    const QString errors = QString::fromUtf8(client.readAllStandardError());
    EXPECT_TRUE(errors.contains("line 2: unknown action \"bet\"")) << errors.toStdString();
    // The client has exited: a connection it made would already wait in the backlog.
    EXPECT_FALSE(casino.hasPendingConnections());
    // No event loop runs in this test, so the check above knows only of connections Qt has already
    // taken up. This call asks the listening socket itself, and the timeout of 0 keeps it from
    // waiting.
    EXPECT_FALSE(casino.waitForNewConnection(0));
    EXPECT_FALSE(QFile::exists(work.path() + "/observe.jsonl"));
}

TEST(BotPlanCommandLine, MissingPlanFileExitsWith2) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    writeFile(work.path() + "/client.ini", "FREE_PLAY_HOST=127.0.0.1:1\n");
    QProcess client;
    // The directory is new and nothing writes missing.txt, so opening the plan must fail. The
    // message is checked as well, since a malformed plan exits with 2 too.
    client.start(QStringLiteral(ROULETTE_MOBILE_BIN),
                 {"--config", work.path() + "/client.ini", "--headless", "--bot", work.path() + "/missing.txt"});
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_EQ(client.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(client.readAllStandardError()).contains("cannot read the bet plan"));
}

}  // namespace
}  // namespace roulette::test
