// A stranger who opens a thousand game connections and sends nothing, against a real game
// server on loopback: a player still gets in, and the idle connections are closed.

#include "integration/studio/game/GameServerFixture.h"
#include "integration/studio/game/IdleConnections.h"

#include "support/WaitUntil.h"

#include <chrono>

namespace roulette::test::gameserver {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStrangersConnections = 1005;  // more than the server's 1000 places
constexpr qint64 kSubscribeWithinMs = 500;

struct Flood {
    const char* name;
    std::function<std::string(int)> sourceOf;
    bool reconnecting;
};

// Every connection from its own /24 of 127/8: no per-address or per-prefix limit is reached.
std::string ownPrefix(int n) {
    return "127." + std::to_string(1 + (n / 250) % 250) + "." + std::to_string(n % 250) + ".1";
}

const Flood kFloods[] = {
    {"FromThePlayersOwnAddress", [](int) { return std::string("127.0.0.1"); }, false},
    {"FromOnePrefix", [](int n) { return "127.0.0." + std::to_string(2 + n % 250); }, false},
    {"FromManyPrefixes", ownPrefix, false},
    {"FromManyPrefixesReconnecting", ownPrefix, true},
};

class StudioGameServerLockout : public StudioGameServer, public testing::WithParamInterface<Flood> {
protected:
    static GameServerLimits lockoutLimits() {
        GameServerLimits limits;
        limits.subscribeWithinMs = kSubscribeWithinMs;
        return limits;
    }

    TableRound table{clock, TableRound::Timing{11, 1, 2, 0.0}, 7};
    GameServer guarded{table, directory, settled, nullptr, lockoutLimits()};
    quint16 guardedPort = guarded.listen(QHostAddress::LocalHost, 0);
};

TEST_P(StudioGameServerLockout, PlayerGetsTheTableAtOnceAndIdleConnectionsAreClosed) {
    table.setMillisecondsPerSecond(kMsPerSecond);
    IdleConnections stranger(guardedPort, kStrangersConnections, GetParam().sourceOf, GetParam().reconnecting);
    // The server has taken in all it will of the flood.
    runEventLoopFor(300ms);
    ASSERT_GT(guarded.connectionCount(), 0);

    const Clock::time_point arrived = Clock::now();
    GameTestClient player(guardedPort);
    ASSERT_TRUE(player.waitConnected());
    ASSERT_TRUE(player.subscribe(FakePlayerDirectory::player("alice")));
    EXPECT_LT(Clock::now() - arrived, 1s);
    table.start();
    EXPECT_GE(player.waitFor("timer", 0, 2000ms), 0);

    if (GetParam().reconnecting) {
        // A stranger who reconnects keeps a share of the places, never the player's.
        runEventLoopFor(std::chrono::milliseconds(2 * kSubscribeWithinMs));
        EXPECT_GT(stranger.madeCount(), 2 * kStrangersConnections);
        EXPECT_EQ(guarded.tableConnectionCount(), 1);
        const std::size_t seen = player.messages().size();
        EXPECT_GE(player.waitFor("timer", seen, 2000ms), 0) << "the player lost the table";
    } else {
        EXPECT_TRUE(
            waitUntil([&] { return stranger.openCount() == 0; }, 3 * std::chrono::milliseconds(kSubscribeWithinMs)))
            << stranger.openCount() << " of the stranger's connections still open";
        EXPECT_TRUE(waitUntil([&] { return guarded.connectionCount() == 1; }));
        EXPECT_TRUE(player.connected());
    }
}

INSTANTIATE_TEST_SUITE_P(Floods, StudioGameServerLockout, testing::ValuesIn(kFloods),
                         [](const testing::TestParamInfo<Flood>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace roulette::test::gameserver
