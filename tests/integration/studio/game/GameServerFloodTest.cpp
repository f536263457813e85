// The game server against clients that flood it or stop reading.

#include "integration/studio/game/GameServerFixture.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QTcpSocket>

namespace roulette::test::gameserver {
namespace {

using namespace std::chrono_literals;

std::string winnings(const std::string& userId, const std::string& gameId) {
    return "<command channel=\"table-1\"><broadcastBet color=\"#FFFFFF\" win=\"15\" user_name=\"Al\" user_id=\"" +
           userId + "\" game_id=\"" + gameId + "\" table_id=\"1\" vtid=\"\" casino_id=\"c1\"/></command>";
}

// Asks for answers at the pace the server reads: each subscribe to an unknown channel is
// answered with that channel's name, 60 KB at a time, 24 MB in all (more than the kernel's
// buffers on loopback hold). Stops early when the connection ends.
void askForAnswers(QTcpSocket& socket) {
    const QByteArray ask = "<subscribe channel=\"" + QByteArray(60 * 1024, 'x') + "\"/>" + QByteArray(1, '\0');
    for (int i = 0; i < 400 && socket.state() == QAbstractSocket::ConnectedState; ++i) {
        socket.write(ask);
        (void)waitUntil([&] { return socket.bytesToWrite() == 0; }, 1s);
        QCoreApplication::processEvents();
    }
}

TEST_F(StudioGameServer, ClientThatStopsReadingIsDroppedOnceFarBehindAndAReaderIsNot) {
    QTcpSocket reader;
    qint64 read = 0;
    QObject::connect(&reader, &QTcpSocket::readyRead, [&] { read += reader.readAll().size(); });
    reader.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(reader.waitForConnected(2000));
    askForAnswers(reader);
    EXPECT_EQ(reader.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(waitUntil([&] { return read >= 400 * 60 * 1024; }));

    QTcpSocket hostile;
    hostile.setReadBufferSize(4096);
    hostile.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(hostile.waitForConnected(2000));
    ASSERT_TRUE(waitUntil([&] { return server.connectionCount() == 2; }));
    askForAnswers(hostile);
    EXPECT_TRUE(waitUntil([&] { return server.connectionCount() == 1; }));
    // Everyone else is still served.
    EXPECT_TRUE(subscribedClient("alice").connected());
}

TEST_F(StudioGameServer, WinningsAreRelayedOncePerPlayerAndGame) {
    settled.wins.insert("alice", {"15", "Alice"});
    settled.wins.insert("bob", {"20", "Bob"});
    GameTestClient& alice = subscribedClient("alice");
    GameTestClient& bob = subscribedClient("bob");
    round.start();
    const int opened = alice.waitFor("game");
    ASSERT_GE(opened, 0);
    const std::string gameId = alice.messages()[static_cast<std::size_t>(opened)].id();
    for (int i = 0; i < 500; ++i)
        alice.send(winnings("alice", gameId));
    bob.send(winnings("bob", gameId));
    const int result = bob.waitFor("gameresult", 2);
    ASSERT_GE(result, 0);
    ASSERT_GE(alice.waitFor("command"), 0);
    // Alice's round trip: every relay of hers was written; bob's: every one of them arrived.
    ASSERT_TRUE(alice.roundTrip());
    ASSERT_TRUE(bob.roundTrip());
    int relayed = 0;
    for (const auto& message : bob.messages())
        relayed += message.name == "command" ? 1 : 0;
    EXPECT_EQ(relayed, 1);
    // Nor is the wallet asked again and again.
    EXPECT_EQ(settled.asked.count({"alice", QString::fromStdString(gameId)}), 1);
}

TEST_F(StudioGameServer, ConnectionsBeyondTheLimitOfPlayersAreClosedAtOnce) {
    TableRound table(clock, TableRound::Timing{11, 1, 2, 0.0}, 1);
    GameServer capped(table, directory, settled, nullptr, GameServerLimits{3, 256 * 1024});
    const quint16 cappedPort = capped.listen(QHostAddress::LocalHost, 0);
    std::vector<std::unique_ptr<GameTestClient>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<GameTestClient>(cappedPort));
        ASSERT_TRUE(open.back()->waitConnected());
        ASSERT_TRUE(open.back()->subscribe(FakePlayerDirectory::player(i % 2 ? "alice" : "bob")));
    }
    ASSERT_TRUE(waitUntil([&] { return capped.connectionCount() == 3; }));
    GameTestClient extra(cappedPort);
    EXPECT_TRUE(waitUntil([&] { return extra.disconnected() || extra.refused(); }));
    EXPECT_EQ(capped.connectionCount(), 3);

    open.pop_back();
    ASSERT_TRUE(waitUntil([&] { return capped.connectionCount() == 2; }));
    GameTestClient later(cappedPort);
    ASSERT_TRUE(later.waitConnected());
    EXPECT_TRUE(later.subscribe(FakePlayerDirectory::player("alice")));
}

}  // namespace
}  // namespace roulette::test::gameserver
