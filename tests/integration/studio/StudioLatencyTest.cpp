// The standing latency of the casino web server and its count of TLS handshakes, both through
// the control API, as the start-up benchmark uses them.

#include "StudioProcess.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

const QString kSettings = QStringLiteral("/player/games/assets/settings.xml");
const QString kLanguage = QStringLiteral("/player/games/languages/en.xml");
// The tests compare whole objects with this one, so an answer that drops one of the two keys, or
// sends it as text, fails as surely as a value other than 0.
const QJsonObject kNoLatency{{QStringLiteral("request_ms"), 0}, {QStringLiteral("handshake_ms"), 0}};

class StudioLatency : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so a latency or fault armed in one test lives
    // in a server that no other test talks to.
    void SetUp() override { studio.start(); }

    // The -1 stands for a missing or non-numeric count, which a caller can tell from a real count
    // of 0.
    [[nodiscard]] int handshakes() {
        return studio.controlGet(QStringLiteral("/tls")).object().value(QStringLiteral("handshakes")).toInt(-1);
    }
    [[nodiscard]] QJsonObject latency() { return studio.controlGet(QStringLiteral("/latency")).object(); }
    // The milliseconds `casino` took for a GET of `path`, which must succeed.
    [[nodiscard]] qint64 timedGet(StudioProcess::Casino& casino, const QString& path) {
        // The clock starts before the request is made and stops after the body is read, so the
        // time includes a TLS handshake if the request opens a new connection.
        QElapsedTimer clock;
        clock.start();
        const StudioProcess::Reply reply = casino.get(path);
        EXPECT_EQ(reply.status, 200) << path.toStdString();
        EXPECT_FALSE(reply.body.isEmpty()) << path.toStdString();
        return clock.elapsed();
    }

    StudioProcess studio;
};

TEST_F(StudioLatency, HoldsTheAnswerToEveryPathUntilCleared) {
    EXPECT_EQ(latency(), kNoLatency);
    // The body posted below names request_ms alone, yet the answer must carry both keys, with
    // handshake_ms at 0.
    const QJsonObject armed{{QStringLiteral("request_ms"), 400}, {QStringLiteral("handshake_ms"), 0}};
    EXPECT_EQ(studio.controlPost(QStringLiteral("/latency"), {{QStringLiteral("request_ms"), 400}}).object(), armed);
    EXPECT_EQ(latency(), armed);
    StudioProcess::Casino casino(studio);
    // The settings come twice to show that a repeated path is held again, not just the first time.
    for (const QString& path : {kSettings, kLanguage, kSettings}) {
        EXPECT_GE(timedGet(casino, path), 390) << path.toStdString();
    }
    // A delay fault on a path comes on top of the standing latency.
    (void)studio.controlPost(QStringLiteral("/faults"), {{QStringLiteral("path"), kSettings},
                                                         {QStringLiteral("kind"), QStringLiteral("delay")},
                                                         {QStringLiteral("delay_ms"), 300}});
    // 400 ms standing plus 300 ms for the fault make 700; the bounds here and above leave 10 ms of
    // slack for timer rounding.
    EXPECT_GE(timedGet(casino, kSettings), 690);
    EXPECT_EQ(studio.controlSend("DELETE", QStringLiteral("/latency")).status, 200);
    EXPECT_EQ(latency(), kNoLatency);
}

TEST_F(StudioLatency, HoldsEachHandshakeAndCountsTheFinishedOnes) {
    const int before = handshakes();
    ASSERT_GE(before, 0);
    (void)studio.controlPost(QStringLiteral("/latency"), {{QStringLiteral("handshake_ms"), 400}});

    // A client that leaves while its handshake is held is dropped and not counted.
    QTcpSocket leaving;
    leaving.connectToHost(QHostAddress::LocalHost, studio.httpsPort());
    ASSERT_TRUE(leaving.waitForConnected(2000));
    // These bytes go out over a plain TCP socket with no TLS on this side, so this client cannot
    // complete a handshake. Waiting for them to be written matters because abort() discards what
    // is still queued.
    leaving.write(QByteArray::fromHex("16030100c8010000c40303"));
    ASSERT_TRUE(leaving.waitForBytesWritten(2000));
    leaving.abort();

    StudioProcess::Casino casino(studio);
    // No request latency is armed here, so the wait must come from the held handshake.
    EXPECT_GE(timedGet(casino, kSettings), 390);
    (void)timedGet(casino, kLanguage);  // on the kept-alive connection: no second handshake
    EXPECT_EQ(handshakes(), before + 1);
    // A second Casino has its own network manager and so its own connection, which costs a second
    // handshake and a second wait.
    StudioProcess::Casino other(studio);
    EXPECT_GE(timedGet(other, kSettings), 390);
    EXPECT_EQ(handshakes(), before + 2);
}

TEST_F(StudioLatency, UnusableLatenciesAreRefusedAndLeaveTheArmedOne) {
    const QJsonObject armed{{QStringLiteral("request_ms"), 50}, {QStringLiteral("handshake_ms"), 60}};
    (void)studio.controlPost(QStringLiteral("/latency"), armed);
    // One body per kind of refusal: below zero, above the range, a number sent as text, and a
    // fraction. Each names one key, so the final check also shows that the other key was left
    // alone.
    const QJsonObject unusable[] = {
        {{QStringLiteral("request_ms"), -1}},
        {{QStringLiteral("handshake_ms"), 10001}},
        {{QStringLiteral("request_ms"), QStringLiteral("100")}},
        {{QStringLiteral("handshake_ms"), 2.5}},
    };
    for (const QJsonObject& body : unusable) {
        // controlSend hands back the status, while controlPost would itself report a failure on
        // anything but 200.
        EXPECT_EQ(studio.controlSend("POST", QStringLiteral("/latency"), body).status, 400)
            << QJsonDocument(body).toJson().toStdString();
    }
    EXPECT_EQ(latency(), armed);
}

}  // namespace
}  // namespace roulette::test
