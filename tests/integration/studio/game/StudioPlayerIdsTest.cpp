// Who may act as a player on the real studio's game channel: only a connection that knows
// the id the player's own casino session was given.

#include "integration/studio/StudioProcess.h"
#include "integration/studio/game/GameTestClient.h"

#include <QJsonObject>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace roulette::test::gameserver {
namespace {

class StudioPlayerIds : public testing::Test {
protected:
    // At 10 ms per second a game of 11 + 1 + 2 = 14 s takes 140 ms, so a test can wait for the
    // next one.
    StudioPlayerIds()
        : studio({"--betting-seconds", "11", "--spin-seconds", "1", "--pause-seconds", "2", "--second-ms", "10"}) {
        studio.start();
    }

    // A free-play launch (returning as `userId` when given): the id it hands the player and the
    // session it opened.
    ChannelPlayer launchPlayer(const std::string& userId = {}) {
        StudioProcess::Casino casino(studio);
        const StudioProcess::Reply reply =
            casino.get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=mobile&version=social&aid=&user_id=") +
                       QString::fromStdString(userId));
        EXPECT_EQ(reply.status, 200);
        return ChannelPlayer::fromLaunch(reply.body);
    }
    std::string launch(const std::string& userId = {}) { return launchPlayer(userId).id; }
    // The wallet's own id of a player, as the operator sees it.
    std::string walletId(const std::string& launchedId) {
        return studio.controlGet(QStringLiteral("/player?user_id=") + QString::fromStdString(launchedId))
            .object()
            .value(QStringLiteral("user_id"))
            .toString()
            .toStdString();
    }
    bool subscribes(const ChannelPlayer& player) {
        GameTestClient client(studio.socketPort(), studio.caFile().toStdString());
        return client.waitConnected() && client.subscribe(player);
    }

    StudioProcess studio;
};

TEST_F(StudioPlayerIds, OnlyTheLaunchedIdJoinsTheTable) {
    const ChannelPlayer player = launchPlayer();
    const std::string& launched = player.id;
    const std::string wallet = walletId(launched);
    ASSERT_FALSE(wallet.empty());
    ASSERT_NE(wallet, launched);
    EXPECT_TRUE(subscribes(player));
    // The player's own session does not make any other id its own.
    EXPECT_FALSE(subscribes({wallet, player.session}));
    std::string forged = launched;
    forged.back() = forged.back() == '0' ? '1' : '0';
    EXPECT_FALSE(subscribes({forged, player.session}));
    EXPECT_FALSE(subscribes({wallet + ".00000000000000000000000000000000", player.session}));
}

// The launched id is public (a proxy could read it off a plain channel): without that player's
// own live session it opens nothing.
TEST_F(StudioPlayerIds, TheLaunchedIdWithoutItsOwnSessionJoinsNothing) {
    const ChannelPlayer victim = launchPlayer();
    const ChannelPlayer other = launchPlayer();
    EXPECT_FALSE(subscribes({victim.id, ""}));
    EXPECT_FALSE(subscribes({victim.id, other.session}));
    std::string guessed = victim.session;
    guessed.back() = guessed.back() == 'a' ? 'b' : 'a';
    EXPECT_FALSE(subscribes({victim.id, guessed}));
    EXPECT_TRUE(subscribes(victim));
}

TEST_F(StudioPlayerIds, ReturningPlayerNeedsItsLaunchedIdNotTheWalletId) {
    const std::string launched = launch();
    EXPECT_EQ(launch(launched), launched);
    // The wallet's id does not bring the player back: the launch gives a player with another
    // wallet id.
    const std::string other = launch(walletId(launched));
    EXPECT_NE(walletId(other), walletId(launched));
}

}  // namespace
}  // namespace roulette::test::gameserver
