// The game server over TLS: connections are handed to it only once their handshake has
// finished, so strangers that open connections and abandon their handshakes hold up nobody.

#include "integration/studio/game/GameServerFixture.h"

#include "support/WaitUntil.h"

#include <QTcpSocket>

#include <memory>
#include <vector>

namespace roulette::test::gameserver {
namespace {

using namespace std::chrono_literals;

class StudioGameServerTls : public StudioGameServer {
protected:
    static constexpr int kHandshakes = 8;

    StudioGameServerTls() { serveTls(HandshakeLimits{2000, kHandshakes, 200, 4096}); }

    // A raw connection that starts a handshake, or not, and then does nothing more.
    QTcpSocket& stranger(const QByteArray& sends) {
        strangers.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket& socket = *strangers.back();
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(2000));
        if (!sends.isEmpty()) {
            socket.write(sends);
            socket.flush();
        }
        return socket;
    }

    std::vector<std::unique_ptr<QTcpSocket>> strangers;
};

// The first bytes of a TLS client hello, cut short.
const QByteArray kHalfAHello = QByteArray::fromHex("160301020001000200");

TEST_F(StudioGameServerTls, AbandonedHandshakesHoldUpNoPlayer) {
    // Silent ones, half hellos left open, half hellos closed, plain XML where TLS is expected:
    // well over the handshakes that run at once, and over the 30 that stopped Qt's own server.
    for (int i = 0; i < 12 * kHandshakes; ++i) {
        switch (i % 4) {
            case 0:
                (void)stranger({});
                break;
            case 1:
                (void)stranger(kHalfAHello);
                break;
            case 2:
                stranger(kHalfAHello).abort();
                break;
            default:
                (void)stranger(QByteArray("<subscribe channel=\"session-alice\"/>", 37));
                break;
        }
    }
    GameTestClient& alice = subscribedClient("alice");
    round.start();
    EXPECT_GE(alice.waitFor("gameresult"), 0);
    // None of them became a connection of the game server.
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::all_of(strangers.begin(), strangers.end(),
                               [](const auto& socket) { return socket->state() == QAbstractSocket::UnconnectedState; });
        },
        5s))
        << "an abandoned handshake was kept past its time";
}

// A client that speaks plain XML to the TLS server gets no answer and no table message.
TEST_F(StudioGameServerTls, APlainClientIsNeverAnswered) {
    GameTestClient plain(port);
    ASSERT_TRUE(plain.waitConnected());
    plain.send(GameTestClient::sessionSubscribe("alice", FakePlayerDirectory::sessionOf("alice").toStdString()));
    GameTestClient& alice = subscribedClient("alice");
    round.start();
    ASSERT_GE(alice.waitFor("gameresult"), 0);
    EXPECT_TRUE(plain.messages().empty() || plain.messages().front().name == "(unreadable)");
    EXPECT_EQ(server.tableConnectionCount(), 1);
}

}  // namespace
}  // namespace roulette::test::gameserver
