/*
 * Drives the game server over real sockets to check how a connection gets onto the table and what
 * takes it off again. Joining takes two steps on one connection: a session subscribe, which the
 * player directory must confirm, then a table subscribe for the same player. Their two answers are
 * a client's first messages, at index 0 and 1 of its list, so whatever the table sends starts at
 * index 2. Where a test must show that nothing was sent, a second player on the table marks how
 * far the round has come.
 */
#include "integration/studio/game/GameServerFixture.h"

#include "support/QtMessages.h"
#include "support/WaitUntil.h"

namespace roulette::test::gameserver {
namespace {

using namespace std::chrono_literals;

TEST_F(StudioGameServer, ListensOnAFreePort) {
    EXPECT_NE(port, 0);
    EXPECT_EQ(server.port(), port);
    // The port is taken now: a second server on it fails and says so with 0.
    TableRound other(clock, TableRound::Timing{11, 1, 2, 0.0}, 1);
    GameServer second(other, directory, settled);
    // Set up before listen(), because the failed attempt logs its warning during that call.
    ExpectedQtWarning busy("cannot listen");
    EXPECT_EQ(second.listen(QHostAddress::LocalHost, port), 0);
}

TEST_F(StudioGameServer, KnownPlayerIsConfirmedThenJoinsTheTable) {
    GameTestClient& client = connectClient();
    client.send(GameTestClient::sessionSubscribe("alice", "live-alice"));
    const int session = client.waitFor("subscribe");
    ASSERT_GE(session, 0);
    EXPECT_EQ(client.messages()[0].attribute("channel"), "session-alice");
    EXPECT_EQ(client.messages()[0].attribute("status"), "success");
    // The directory is asked for the very session the subscribe carried.
    EXPECT_EQ(directory.askedSessions, QStringList{QStringLiteral("live-alice")});
    // A confirmed session alone does not put the connection on the table; only the second step
    // raises this count.
    EXPECT_EQ(server.tableConnectionCount(), 0);

    client.send("<subscribe channel=\"table-1\">\n  <player id=\"alice\" vtid=\"\"/>\n</subscribe>\n");
    // The search starts at 1 because the session's answer at index 0 has the same name and would
    // match at once.
    ASSERT_GE(client.waitFor("subscribe", 1), 0);
    EXPECT_EQ(client.messages()[1].attribute("channel"), "table-1");
    EXPECT_EQ(client.messages()[1].attribute("status"), "success");
    EXPECT_EQ(server.tableConnectionCount(), 1);
}

// The name holds three characters that XML reserves. The channel comes back in an attribute of the
// answer, so written out unescaped it would break the XML: the client would file the message as
// unreadable and the wait for "subscribe" would run out.
TEST_F(StudioGameServer, ValuesInAnswersAreEscaped) {
    directory.known.insert("a&<b\"c");
    GameTestClient& client = connectClient();
    client.send(
        "<subscribe channel=\"session-a&amp;&lt;b&quot;c\" "
        "session=\"live-a&amp;&lt;b&quot;c\"><gameType>roulette</gameType>"
        "</subscribe>");
    ASSERT_GE(client.waitFor("subscribe"), 0);
    EXPECT_EQ(client.messages()[0].attribute("channel"), "session-a&<b\"c");
    EXPECT_EQ(client.messages()[0].attribute("status"), "success");
}

// One way to be refused: what the client sends and the status it must get for each message, so
// both lists have the same length. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct RefusalCase {
    const char* name;
    std::vector<std::string> messages;
    std::vector<std::string> statuses;  // of the answers, in order
};

class StudioGameServerRefusal : public StudioGameServer, public testing::WithParamInterface<RefusalCase> {};

TEST_P(StudioGameServerRefusal, ClientStaysOffTheTable) {
    const RefusalCase& c = GetParam();
    GameTestClient& refused = connectClient();
    for (const auto& message : c.messages) {
        refused.send(message);
    }
    // Waits for at least the expected number of answers; the comparison of the whole lists then
    // also fails on one too many.
    ASSERT_TRUE(waitUntil([&] { return refused.messages().size() >= c.statuses.size(); }));
    std::vector<std::string> statuses;
    for (const auto& answer : refused.messages()) {
        statuses.push_back(answer.attribute("status"));
    }
    EXPECT_EQ(statuses, c.statuses);

    // A game runs: a subscribed client sees it, the refused one sees nothing of it.
    GameTestClient& player = subscribedClient("bob");
    round.start();
    // Once bob has the result, a whole game has been broadcast, so an unchanged message count
    // means that the refused client was left out of all of it.
    ASSERT_GE(player.waitFor("gameresult"), 0);
    EXPECT_EQ(refused.messages().size(), c.statuses.size());
    // Only bob is counted. In SessionReplacedByUnknown alice was on the table already, so there
    // the failed session subscribe must also have taken her off.
    EXPECT_EQ(server.tableConnectionCount(), 1);
}

// A well-formed table step for alice. Its answer depends on whether a session step for her
// succeeded earlier on the same connection.
const std::string kTableAlice = "<subscribe channel=\"table-1\"><player id=\"alice\" vtid=\"\"/></subscribe>";

INSTANTIATE_TEST_SUITE_P(
    Cases, StudioGameServerRefusal,
    testing::Values(
        RefusalCase{"UnknownPlayer",
                    {"<subscribe channel=\"session-mallory\" "
                     "session=\"live-mallory\"><gameType>roulette</gameType></subscribe>",
                     "<subscribe channel=\"table-1\"><player id=\"mallory\" vtid=\"\"/></subscribe>"},
                    {"failure", "failure"}},
        RefusalCase{
            "EmptyUser", {"<subscribe channel=\"session-\"><gameType>roulette</gameType></subscribe>"}, {"failure"}},
        RefusalCase{
            "OtherGame",
            {"<subscribe channel=\"session-alice\" session=\"live-alice\"><gameType>blackjack</gameType></subscribe>",
             kTableAlice},
            {"failure", "failure"}},
        RefusalCase{"TableWithoutSession", {kTableAlice}, {"failure"}},
        RefusalCase{
            "TableForAnotherPlayer",
            {"<subscribe channel=\"session-alice\" session=\"live-alice\"><gameType>roulette</gameType></subscribe>",
             "<subscribe channel=\"table-1\"><player id=\"bob\" vtid=\"\"/></subscribe>"},
            {"success", "failure"}},
        RefusalCase{
            "OtherTable",
            {"<subscribe channel=\"session-alice\" session=\"live-alice\"><gameType>roulette</gameType></subscribe>",
             "<subscribe channel=\"table-9\"><player id=\"alice\" vtid=\"\"/></subscribe>"},
            {"success", "failure"}},
        // Confirmed first, then a refused subscribe for an unknown player on the same connection.
        RefusalCase{
            "SessionReplacedByUnknown",
            {"<subscribe channel=\"session-alice\" session=\"live-alice\"><gameType>roulette</gameType></subscribe>",
             kTableAlice,
             "<subscribe channel=\"session-mallory\" "
             "session=\"live-mallory\"><gameType>roulette</gameType></subscribe>"},
            {"success", "success", "failure"}},
        RefusalCase{"OtherChannel", {"<subscribe channel=\"lobby-1\"/>"}, {"failure"}},
        // The id is public: without the player's own live session it opens nothing.
        RefusalCase{"RightIdWithoutSession",
                    {"<subscribe channel=\"session-alice\"><gameType>roulette</gameType></subscribe>", kTableAlice},
                    {"failure", "failure"}},
        RefusalCase{
            "RightIdWithAnotherPlayersSession",
            {"<subscribe channel=\"session-alice\" session=\"live-bob\"><gameType>roulette</gameType></subscribe>",
             kTableAlice},
            {"failure", "failure"}},
        RefusalCase{"RightIdWithAnEmptySession",
                    {"<subscribe channel=\"session-alice\" session=\"\"><gameType>roulette</gameType></subscribe>",
                     kTableAlice},
                    {"failure", "failure"}}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

TEST_F(StudioGameServer, UnreadableMessagesAreDroppedAndTheConnectionGoesOn) {
    GameTestClient& client = connectClient();
    for (const char* junk :
         {"", "not xml at all", "<subscribe channel=\"session-alice\"", "<a><b></a>", "<response/>", "\xff\xfe<\x01"}) {
        // send() ends each piece with a zero byte, so the pieces arrive as separate messages and
        // the empty one as a lone zero byte. "<response/>" is sound XML, but not a request that
        // the server answers.
        client.send(junk);
    }
    ASSERT_TRUE(client.subscribe(FakePlayerDirectory::player("alice")));
    // Only the two answers of the subscribe came back.
    EXPECT_EQ(client.messages().size(), 2u);
    EXPECT_TRUE(client.connected());
}

// The channel in the answer is what counts here: an expanded entity would come back as
// "session-alice". The failure status alone would show little, since a subscribe for alice without
// her session is refused anyway.
TEST_F(StudioGameServer, EntitiesOfADocumentTypeAreNotExpanded) {
    GameTestClient& client = connectClient();
    client.send("<!DOCTYPE x [<!ENTITY e \"session-alice\">]><subscribe channel=\"&e;\"/>");
    ASSERT_GE(client.waitFor("subscribe"), 0);
    EXPECT_EQ(client.messages()[0].attribute("channel"), "&e;");
    EXPECT_EQ(client.messages()[0].attribute("status"), "failure");
}

TEST_F(StudioGameServer, EndlessMessageDisconnectsOnlyItsSender) {
    GameTestClient& player = subscribedClient("alice");
    GameTestClient& flooder = connectClient();
    // A whole megabyte in one message is still a message.
    const std::size_t limit = XmlSocket::kMaxMessageBytes;
    // The two tags take 3 + 4 = 7 bytes, so the message is exactly as long as the limit, not
    // counting the zero byte that ends it.
    flooder.send("<x>" + std::string(limit - 7, ' ') + "</x>");
    ASSERT_TRUE(flooder.subscribe(FakePlayerDirectory::player("bob")));

    const std::string chunk(64 * 1024, 'x');
    // The chunks hold no zero byte, so the server sees one message that never ends. The loop also
    // runs when sent equals the limit, which takes the total past it.
    for (std::size_t sent = 0; sent <= limit; sent += chunk.size()) {
        flooder.sendRaw(chunk);
    }
    ASSERT_TRUE(waitUntil([&] { return flooder.disconnected(); }));
    round.start();
    ASSERT_GE(player.waitFor("timer"), 0);
    EXPECT_TRUE(player.connected());
    // The flooder was on the table as bob, so a count of 1 shows that his place was given up and
    // alice kept hers.
    EXPECT_EQ(server.tableConnectionCount(), 1);
}

TEST_F(StudioGameServer, DroppedConnectionsCanComeBack) {
    GameTestClient& alice = subscribedClient("alice");
    GameTestClient& bob = subscribedClient("bob");
    ASSERT_EQ(server.tableConnectionCount(), 2);
    server.dropAllConnections();
    ASSERT_TRUE(waitUntil([&] { return alice.disconnected() && bob.disconnected(); }));
    // Waited for separately, since the server's count need not change at the moment the clients
    // see their sockets close.
    ASSERT_TRUE(waitUntil([&] { return server.tableConnectionCount() == 0; }));

    GameTestClient& again = subscribedClient("alice");
    round.start();
    EXPECT_GE(again.waitFor("game"), 0);
}

TEST_F(StudioGameServer, RefusedConnectionsWhileNotAccepting) {
    GameTestClient& alice = subscribedClient("alice");
    server.setAcceptingConnections(false);
    auto refused = std::make_unique<GameTestClient>(port);
    // The wait ends as soon as the socket reports an error, so a refusal does not cost the whole
    // timeout.
    EXPECT_FALSE(refused->waitConnected());
    EXPECT_TRUE(refused->refused());
    // Connections already open stay.
    round.start();
    EXPECT_GE(alice.waitFor("game"), 0);

    server.setAcceptingConnections(true);
    GameTestClient& bob = subscribedClient("bob");
    // The round is already running when bob joins. Either the game under way, which a late joiner
    // is told about, or the next opening satisfies this.
    EXPECT_GE(bob.waitFor("game", 2), 0);
    // Accepting again must reuse the same port, because clients keep connecting to the one they
    // were given.
    EXPECT_EQ(server.port(), port);
}

TEST_F(StudioGameServer, EveryConnectionOfAPlayerSeesTheTableUntilKickedOut) {
    // Only the user id identifies a subscriber, so a second connection must not push the
    // first one out.
    GameTestClient& first = subscribedClient("alice");
    GameTestClient& second = subscribedClient("alice");
    GameTestClient& bob = subscribedClient("bob");
    EXPECT_EQ(server.tableConnectionCount(), 3);
    round.start();
    ASSERT_GE(first.waitFor("timer"), 0);
    ASSERT_GE(second.waitFor("timer"), 0);

    server.kickOutPlayer("alice");
    for (GameTestClient* client : {&first, &second}) {
        const int kick = client->waitFor("kickout");
        ASSERT_GE(kick, 0);
        EXPECT_EQ(client->messages()[static_cast<std::size_t>(kick)].id(), "alice");
    }
    // A kickout takes the player's connections off the table but does not close them: only bob is
    // left here, while first is still connected below.
    EXPECT_EQ(server.tableConnectionCount(), 1);
    // The count is taken after the kickout has arrived. Bob then waits for the result, which the
    // table sends later in the game, so a message wrongly sent to first would have had time to
    // raise the count.
    const std::size_t seen = first.messages().size();
    ASSERT_GE(bob.waitFor("gameresult"), 0);
    EXPECT_EQ(first.messages().size(), seen);
    EXPECT_TRUE(first.connected());
    for (const auto& message : bob.messages()) {
        EXPECT_NE(message.name, "kickout");
    }
}

// One player's id, known or stolen, fills no more than its share of the table.
TEST_F(StudioGameServer, OnePlayersConnectionsOnTheTableAreCapped) {
    // Read from the default limits, so the test follows the cap when it is changed.
    const int cap = GameServerLimits{}.maxPerPlayer;
    for (int i = 0; i < cap; ++i)
        (void)subscribedClient("alice");
    GameTestClient& extra = connectClient();
    EXPECT_FALSE(extra.subscribe(FakePlayerDirectory::player("alice")));
    EXPECT_EQ(server.tableConnectionsOf("alice"), cap);
    // The cap counts per player, so a full share for alice leaves room for bob.
    EXPECT_TRUE(connectClient().subscribe(FakePlayerDirectory::player("bob")));

    // The first client made was one of alice's. Resetting the pointer destroys it, which aborts
    // its socket, and leaves an empty slot in the list.
    clients.front().reset();  // one of alice's leaves
    // The server learns of the closed socket a little later, and until then the new attempt below
    // would still be refused.
    ASSERT_TRUE(waitUntil([&] { return server.tableConnectionsOf("alice") == cap - 1; }));
    // The same connection tries again, so a refusal at the cap must leave it open and usable.
    EXPECT_TRUE(extra.subscribe(FakePlayerDirectory::player("alice")));
}

TEST_F(StudioGameServer, PlayerWhoseSessionEndedIsKickedAtTheNextGame) {
    GameTestClient& alice = subscribedClient("alice");
    GameTestClient& bob = subscribedClient("bob");
    round.start();
    ASSERT_GE(alice.waitFor("game"), 0);
    // Taken out while the first game is running; the server has to ask the directory again at the
    // next opening to notice it.
    directory.known.remove("alice");
    // She still sees the game she was in; the kickout comes when the next one opens.
    const int kick = alice.waitFor("kickout");
    ASSERT_GE(kick, 0);
    EXPECT_EQ(alice.messages()[static_cast<std::size_t>(kick)].id(), "alice");
    // The message just before the kickout is the first game's result, so the second game's opening
    // did not slip in between.
    EXPECT_EQ(alice.messages()[static_cast<std::size_t>(kick) - 1].name, "gameresult");
    // The inner wait finds the first game's result and the outer one searches on from there, so
    // this is the opening of the second game.
    const int secondGame = bob.waitFor("game", bob.waitFor("gameresult"));
    ASSERT_GE(secondGame, 0);
    ASSERT_GE(bob.waitFor("gameresult", static_cast<std::size_t>(secondGame)), 0);
    // Nothing of the new game reached her.
    EXPECT_EQ(static_cast<std::size_t>(kick) + 1, alice.messages().size());
    EXPECT_EQ(server.tableConnectionCount(), 1);
}

}  // namespace
}  // namespace roulette::test::gameserver
