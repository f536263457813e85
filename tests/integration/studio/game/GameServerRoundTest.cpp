#include "integration/studio/game/GameServerFixture.h"

#include "support/WaitUntil.h"

#include <algorithm>

namespace roulette::test::gameserver {
namespace {

using namespace std::chrono_literals;

// The messages of one game as a client on the table sees them.
const std::vector<std::string> kWholeGame{
    "game", "gamestate:BETS_OPEN", "timer", "gamestate:BETS_CLOSING_SOON", "gamestate:BETS_CLOSED", "gameresult"};

// Each test of the table's messages runs over the plain socket and over TLS, where every
// broadcast goes through the sockets on the event thread.
class StudioGameServerOver : public StudioGameServer, public testing::WithParamInterface<bool> {
protected:
    StudioGameServerOver() {
        if (GetParam())
            serveTls();
    }
};

INSTANTIATE_TEST_SUITE_P(Transports, StudioGameServerOver, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Tls" : "Plain");
                         });

TEST_P(StudioGameServerOver, WholeGameSeenOnTheSocketInOrder) {
    GameTestClient& client = subscribedClient("alice");
    round.queueResults({17});
    round.start();
    const int second = client.waitFor("game", 3);
    ASSERT_GE(second, 0);

    const auto& m = client.messages();
    std::vector<std::string> names = namesOf(m, 2);
    names.resize(kWholeGame.size() + 1);
    std::vector<std::string> expected = kWholeGame;
    expected.push_back("game");
    EXPECT_EQ(names, expected);

    const std::string firstId = m[2].id();
    EXPECT_FALSE(firstId.empty());
    for (std::size_t i = 2; i < 7; ++i) {
        EXPECT_EQ(m[i].id(), firstId) << m[i].raw;
    }
    // The result goes by a key of its own.
    EXPECT_FALSE(m[7].id().empty());
    EXPECT_NE(m[7].id(), firstId);
    EXPECT_EQ(m[2].text, "1");         // the game number
    EXPECT_EQ(m[4].text, "11");        // the betting seconds, over 10
    EXPECT_EQ(m[7].text, "17 BLACK");  // the scripted result, with more after its number
    EXPECT_EQ(m[8].text, "2");
    EXPECT_NE(m[8].id(), firstId);
    EXPECT_EQ(QString::fromStdString(m[8].id()), round.gameId());

    // The next game draws from the seeded sequence.
    const int result = client.waitFor("gameresult", static_cast<std::size_t>(second));
    ASSERT_GE(result, 0);
    EXPECT_EQ(m[static_cast<std::size_t>(result)].text, "1 RED");
    EXPECT_NE(m[static_cast<std::size_t>(result)].id(), m[7].id());
}

// A broadcast is framed once and, over the plain socket, written by several threads at a table
// this size: every connection on the table gets the same bytes, also when some are found gone in
// the middle of it.
TEST_P(StudioGameServerOver, OneBroadcastReachesEveryConnectionWithTheSameBytes) {
    constexpr int kStaying = 12;
    constexpr int kLeaving = 4;
    std::vector<GameTestClient*> staying;
    for (int i = 0; i < kStaying + kLeaving; ++i) {
        GameTestClient& client = subscribedClient(i % 2 ? "alice" : "bob");
        if (i % 4 != 3)
            staying.push_back(&client);
    }
    ASSERT_EQ(staying.size(), static_cast<std::size_t>(kStaying));
    // The leaving ones reset their connections just before the game opens, before the server
    // has read that they are gone.
    std::erase_if(clients, [&](const auto& client) {
        return std::find(staying.begin(), staying.end(), client.get()) == staying.end();
    });
    round.queueResults({5});
    round.start();

    std::vector<std::string> first;
    for (GameTestClient* client : staying) {
        ASSERT_GE(client->waitFor("gameresult", 2), 0);
        std::vector<std::string> names = namesOf(client->messages(), 2);
        names.resize(kWholeGame.size());
        EXPECT_EQ(names, kWholeGame);
        std::vector<std::string> game;
        for (std::size_t i = 2; i < 2 + kWholeGame.size(); ++i)
            game.push_back(client->messages()[i].raw);
        if (first.empty())
            first = game;
        EXPECT_EQ(game, first);
    }
    EXPECT_TRUE(waitUntil([&] { return server.connectionCount() == kStaying; }));
}

TEST_F(StudioGameServer, CancelledGameEndsWithCanceledAndTheNextGameFollows) {
    GameTestClient& client = subscribedClient("alice");
    round.start();
    ASSERT_GE(client.waitFor("timer"), 0);
    round.cancelCurrentGame();
    const int cancelled = client.waitFor("canceled");
    ASSERT_GE(cancelled, 0);
    const auto& m = client.messages();
    const ServerMessage& canceled = m[static_cast<std::size_t>(cancelled)];
    EXPECT_FALSE(canceled.id().empty());  // the result's key, not the game id
    EXPECT_NE(canceled.id(), m[2].id());
    EXPECT_TRUE(canceled.text.empty());  // the results strip shows a cancelled game

    const int next = client.waitFor("game", static_cast<std::size_t>(cancelled));
    ASSERT_GE(next, 0);
    for (int i = 2; i < next; ++i) {
        EXPECT_NE(m[static_cast<std::size_t>(i)].name, "gameresult");
    }
    EXPECT_GE(client.waitFor("gameresult", static_cast<std::size_t>(next)), 0);
}

// A late joiner is told the game under way at once, then sees it from its next message on.
TEST_F(StudioGameServer, LateJoinerGetsTheCurrentGameFromItsNextMessageOn) {
    round.setMillisecondsPerSecond(50);  // 550 ms of betting to join in
    GameTestClient& early = subscribedClient("alice");
    round.start();
    ASSERT_GE(early.waitFor("timer"), 0);
    const std::string current = early.messages()[2].id();

    GameTestClient& late = subscribedClient("bob");
    const int result = late.waitFor("gameresult", 2, 3000ms);
    ASSERT_GE(result, 0);
    const auto& m = late.messages();
    ASSERT_GT(result, 2);
    EXPECT_EQ(m[2].name, "game");
    EXPECT_EQ(m[2].id(), current);
    for (int i = 3; i < result; ++i) {
        const ServerMessage& message = m[static_cast<std::size_t>(i)];
        EXPECT_EQ(message.name, "gamestate") << message.raw;  // no timer of a game under way
        EXPECT_EQ(message.id(), current);
    }
    const int earlyResult = early.waitFor("gameresult", 2, 3000ms);
    ASSERT_GE(earlyResult, 0);
    EXPECT_EQ(m[static_cast<std::size_t>(result)].id(), early.messages()[static_cast<std::size_t>(earlyResult)].id());
    const int next = late.waitFor("game", static_cast<std::size_t>(result), 3000ms);
    ASSERT_GE(next, 0);
    EXPECT_NE(m[static_cast<std::size_t>(next)].id(), current);
    EXPECT_EQ(m[static_cast<std::size_t>(next) + 2].name, "timer");
}

std::string winnings(const std::string& userId, const std::string& gameId, const std::string& win,
                     const std::string& name = "AliceInWonderland") {
    return "<command channel=\"table-1\">\n  <broadcastBet color=\"#FFFFFF\" win=\"" + win + "\" user_name=\"" + name +
           "\" user_id=\"" + userId + "\" game_id=\"" + gameId +
           "\" table_id=\"1\" vtid=\"\" casino_id=\"c1\"/>\n</command>\n";
}

// Whatever a player's broadcast says, the table hears what the wallet settled for that player,
// under the wallet's name for the player, or nothing.
TEST_F(StudioGameServer, WinningsReachTheOtherPlayersAsTheWalletSettledThem) {
    settled.wins.insert("alice", {"1500.5", "Alice & <Co>"});
    GameTestClient& alice = subscribedClient("alice");
    GameTestClient& bob = subscribedClient("bob");
    GameTestClient& outsider = connectClient();
    round.start();
    ASSERT_GE(alice.waitFor("game"), 0);
    const std::string gameId = alice.messages()[2].id();

    alice.send(winnings("bob", gameId, "150"));       // not her own win
    alice.send(winnings("alice", "12345", "150"));    // not a game of this table
    outsider.send(winnings("alice", gameId, "150"));  // not on the table
    bob.send(winnings("bob", gameId, "150"));         // the wallet settled him no win
    // A fake win under another name: relayed as the wallet settled it.
    alice.send(winnings("alice", gameId, "999999999999.99999", "CASINO"));
    alice.send(winnings("alice", gameId, "150"));  // her second of this game: not relayed

    const int first = bob.waitFor("command", 2);
    ASSERT_GE(first, 0);
    const ServerMessage& relayed = bob.messages()[static_cast<std::size_t>(first)];
    EXPECT_EQ(relayed.attribute("channel"), "table-1");
    EXPECT_EQ(relayed.childAttributes.at("win"), "1500.5");
    EXPECT_EQ(relayed.childAttributes.at("color"), "#FF65FF");
    EXPECT_EQ(relayed.childAttributes.at("user_name"), "Alice & <C..");
    EXPECT_EQ(relayed.childAttributes.at("user_id"), "");  // never handed to the others
    EXPECT_EQ(relayed.childAttributes.at("game_id"), gameId);
    EXPECT_EQ(relayed.raw.find("CASINO"), std::string::npos);
    EXPECT_EQ(settled.asked, (QList<QPair<QString, QString>>{{"bob", QString::fromStdString(gameId)},
                                                             {"alice", QString::fromStdString(gameId)}}));

    // The senders do not get their own broadcasts back, and bob's relayed nothing: after the
    // round trips every relay written has arrived.
    ASSERT_TRUE(outsider.roundTrip());
    ASSERT_TRUE(alice.roundTrip());
    ASSERT_TRUE(bob.roundTrip());
    for (const auto& [client, expected] : {std::pair{&alice, 0}, std::pair{&bob, 1}}) {
        int commands = 0;
        for (const auto& message : client->messages())
            commands += message.name == "command" ? 1 : 0;
        EXPECT_EQ(commands, expected);
    }
}

}  // namespace
}  // namespace roulette::test::gameserver
