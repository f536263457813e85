#include "integration/studio/StudioProcess.h"
#include "integration/studio/game/GameTestClient.h"

#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace roulette::test::gameserver {
namespace {

// The real roulette-studio with games of 11 s betting, 1 s spin and 2 s pause at 10 ms per
// second, seen through its game socket by players it launched.
// A free-play launch: the new player's id and session.
ChannelPlayer launchFreePlayer(StudioProcess& studio) {
    StudioProcess::Casino casino(studio);
    const StudioProcess::Reply reply =
        casino.get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=mobile&version=social&aid="));
    EXPECT_EQ(reply.status, 200);
    return ChannelPlayer::fromLaunch(reply.body);
}

class StudioProcessGame : public testing::Test {
protected:
    StudioProcessGame()
        : studio({"--betting-seconds", "11", "--spin-seconds", "1", "--pause-seconds", "2", "--second-ms", "10",
                  "--seed", "42"}) {
        studio.start();
    }

    ChannelPlayer freePlayer() { return launchFreePlayer(studio); }

    StudioProcess studio;
};

TEST_F(StudioProcessGame, LaunchedPlayerSeesWholeGamesAndTheScriptedResult) {
    const ChannelPlayer player = freePlayer();
    ASSERT_FALSE(player.id.empty());

    GameTestClient stranger(studio.socketPort(), studio.caFile().toStdString());
    ASSERT_TRUE(stranger.waitConnected());
    EXPECT_FALSE(stranger.subscribe({"nobody-" + player.id, player.session}));
    ASSERT_FALSE(stranger.messages().empty());
    EXPECT_EQ(stranger.messages()[0].attribute("status"), "failure");

    GameTestClient client(studio.socketPort(), studio.caFile().toStdString());
    ASSERT_TRUE(client.waitConnected());
    ASSERT_TRUE(client.subscribe(player));
    // 33 is not among the first numbers of seed 42.
    (void)studio.controlPost(QStringLiteral("/results"), QJsonObject{{"results", QJsonArray{33}}});
    const std::size_t queuedAt = client.messages().size();

    // From the next game that opens on: every message of it, in order, then the next game.
    const int opened = client.waitForOpening(2);
    ASSERT_GE(opened, 0);
    const int next = client.waitFor("game", static_cast<std::size_t>(opened) + 1);
    ASSERT_GE(next, 0);
    const auto& m = client.messages();
    std::vector<std::string> names;
    for (int i = opened; i < next; ++i) {
        const ServerMessage& message = m[static_cast<std::size_t>(i)];
        names.push_back(message.name == "gamestate" ? "gamestate:" + message.text : message.name);
        // The result goes by its own key; every other message names the game.
        EXPECT_EQ(message.id() == m[static_cast<std::size_t>(opened)].id(), message.name != "gameresult")
            << message.raw;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"game", "gamestate:BETS_OPEN", "timer", "gamestate:BETS_CLOSING_SOON",
                                               "gamestate:BETS_CLOSED", "gameresult"}));
    EXPECT_EQ(m[static_cast<std::size_t>(opened) + 2].text, "11");

    // The scripted number is the result of the game under way when it was queued, or of the
    // next one when that game's number had already been drawn.
    const int firstResult = client.waitFor("gameresult", queuedAt);
    ASSERT_GE(firstResult, 0);
    std::string drawn = m[static_cast<std::size_t>(firstResult)].text;
    if (drawn != "33 BLACK") {
        const int secondResult = client.waitFor("gameresult", static_cast<std::size_t>(firstResult) + 1);
        ASSERT_GE(secondResult, 0);
        drawn = m[static_cast<std::size_t>(secondResult)].text;
    }
    EXPECT_EQ(drawn, "33 BLACK");
}

TEST_F(StudioProcessGame, ControlDropsAndRefusesGameConnections) {
    const ChannelPlayer player = freePlayer();
    GameTestClient client(studio.socketPort(), studio.caFile().toStdString());
    ASSERT_TRUE(client.waitConnected());
    ASSERT_TRUE(client.subscribe(player));

    (void)studio.controlPost(QStringLiteral("/connections"), QJsonObject{{"accept", false}});
    (void)studio.controlPost(QStringLiteral("/connections/drop"));
    ASSERT_TRUE(waitUntil([&] { return client.disconnected(); }));
    GameTestClient refused(studio.socketPort(), studio.caFile().toStdString());
    EXPECT_FALSE(refused.waitConnected());
    EXPECT_TRUE(refused.refused());

    (void)studio.controlPost(QStringLiteral("/connections"), QJsonObject{{"accept", true}});
    GameTestClient again(studio.socketPort(), studio.caFile().toStdString());
    ASSERT_TRUE(again.waitConnected());
    ASSERT_TRUE(again.subscribe(player));
    EXPECT_GE(again.waitFor("timer", 2), 0);
}

// A table larger than the default takes the studio's option; past it, with every place a
// player's, connections close at once.
TEST(StudioProcessGameLimit, MaxGameConnectionsOptionCapsOpenConnections) {
    StudioProcess studio({"--max-game-connections", "2"});
    studio.start();
    const ChannelPlayer player = launchFreePlayer(studio);
    GameTestClient first(studio.socketPort(), studio.caFile().toStdString());
    GameTestClient second(studio.socketPort(), studio.caFile().toStdString());
    ASSERT_TRUE(first.waitConnected() && second.waitConnected());
    ASSERT_TRUE(first.subscribe(player) && second.subscribe(player));
    GameTestClient extra(studio.socketPort(), studio.caFile().toStdString());
    EXPECT_TRUE(waitUntil([&] { return extra.disconnected() || extra.refused(); }));
    EXPECT_TRUE(first.connected() && second.connected());
}

// The per-address limit is the studio's option: a new connection from a full address pushes out
// that address's connection waiting longest for the table.
TEST(StudioProcessGameLimit, PerAddressOptionPushesOutTheAddresssOldestIdleConnection) {
    StudioProcess studio({"--max-game-connections-per-address", "2"});
    studio.start();
    GameTestClient first(studio.socketPort(), studio.caFile().toStdString());
    GameTestClient second(studio.socketPort(), studio.caFile().toStdString());
    ASSERT_TRUE(first.waitConnected() && second.waitConnected());
    ASSERT_TRUE(first.roundTrip() && second.roundTrip());
    GameTestClient third(studio.socketPort(), studio.caFile().toStdString());
    ASSERT_TRUE(third.waitConnected());
    EXPECT_TRUE(waitUntil([&] { return first.disconnected(); }));
    EXPECT_TRUE(second.roundTrip() && third.roundTrip());
}

// Started under the usual soft limit of open files, the studio raises it to the hard limit, so a
// full table's connections fit.
TEST(StudioProcessGameLimit, StudioRaisesItsOpenFilesLimit) {
    rlimit ours{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &ours), 0);
    struct Restore {
        rlimit saved;
        ~Restore() { (void)::setrlimit(RLIMIT_NOFILE, &saved); }
    } restore{ours};
    rlimit low = ours;
    low.rlim_cur = std::min<rlim_t>(ours.rlim_max, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    StudioProcess studio;
    studio.start();  // inherits the low limit
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &ours), 0);
    std::ifstream limits("/proc/" + std::to_string(studio.pid()) + "/limits");
    std::string line;
    while (std::getline(limits, line) && line.rfind("Max open files", 0) != 0) {
    }
    std::istringstream fields(line.substr(std::string("Max open files").size()));
    std::string soft;
    std::string hard;
    fields >> soft >> hard;
    EXPECT_EQ(soft, hard) << line;
    EXPECT_EQ(hard, ours.rlim_max == RLIM_INFINITY ? "unlimited" : std::to_string(ours.rlim_max));
}

// A refusal for a number of seconds lifts by itself: a connection right after it is refused, one
// after those seconds is let in; a later call replaces the pending return.
TEST_F(StudioProcessGame, ControlRefusesGameConnectionsForSomeSeconds) {
    (void)studio.controlPost(QStringLiteral("/connections"), QJsonObject{{"accept", false}, {"seconds", 30}});
    (void)studio.controlPost(QStringLiteral("/connections"), QJsonObject{{"accept", false}, {"seconds", 1}});
    GameTestClient refused(studio.socketPort(), studio.caFile().toStdString());
    EXPECT_FALSE(refused.waitConnected());
    EXPECT_TRUE(refused.refused());
    const auto connects = [this] {
        GameTestClient attempt(studio.socketPort(), studio.caFile().toStdString());
        return attempt.waitConnected();
    };
    EXPECT_TRUE(waitUntil(connects, std::chrono::seconds(10)));

    // An open-ended refusal cancels a pending return.
    (void)studio.controlPost(QStringLiteral("/connections"), QJsonObject{{"accept", false}, {"seconds", 1}});
    (void)studio.controlPost(QStringLiteral("/connections"), QJsonObject{{"accept", false}});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    GameTestClient still(studio.socketPort(), studio.caFile().toStdString());
    EXPECT_FALSE(still.waitConnected());
    EXPECT_TRUE(still.refused());
}

class StudioProcessGameRefusal : public StudioProcessGame, public testing::WithParamInterface<const char*> {};

TEST_P(StudioProcessGameRefusal, UnusableBodyIsRefusedAndChangesNothing) {
    const QJsonObject body = QJsonDocument::fromJson(GetParam()).object();
    EXPECT_EQ(studio.controlSend("POST", QStringLiteral("/connections"), body).status, 400) << GetParam();
    GameTestClient client(studio.socketPort(), studio.caFile().toStdString());
    EXPECT_TRUE(client.waitConnected());
}

INSTANTIATE_TEST_SUITE_P(Bodies, StudioProcessGameRefusal,
                         testing::Values(R"({"accept":false,"seconds":0})", R"({"accept":false,"seconds":3601})",
                                         R"({"accept":false,"seconds":1.5})", R"({"accept":false,"seconds":"2"})",
                                         R"({"accept":true,"seconds":5})", R"({"seconds":5})"));

}  // namespace
}  // namespace roulette::test::gameserver
