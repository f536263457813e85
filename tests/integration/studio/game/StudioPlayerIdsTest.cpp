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
    StudioPlayerIds()
        : studio({"--betting-seconds", "11", "--spin-seconds", "1", "--pause-seconds", "2", "--second-ms", "10"}) {
        studio.start();
    }

    // A free-play launch (returning as `userId` when given): the id it hands the player.
    std::string launch(const std::string& userId = {}) {
        StudioProcess::Casino casino(studio);
        const StudioProcess::Reply reply =
            casino.get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=mobile&version=social&aid=&user_id=") +
                       QString::fromStdString(userId));
        EXPECT_EQ(reply.status, 200);
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())));
        return doc.document_element().child("user_id").text().get();
    }
    // The wallet's own id of a player, as the operator sees it.
    std::string walletId(const std::string& launchedId) {
        return studio.controlGet(QStringLiteral("/player?user_id=") + QString::fromStdString(launchedId))
            .object()
            .value(QStringLiteral("user_id"))
            .toString()
            .toStdString();
    }
    bool subscribes(const std::string& userId) {
        GameTestClient client(studio.socketPort());
        return client.waitConnected() && client.subscribe(userId);
    }

    StudioProcess studio;
};

TEST_F(StudioPlayerIds, OnlyTheLaunchedIdJoinsTheTable) {
    const std::string launched = launch();
    const std::string wallet = walletId(launched);
    ASSERT_FALSE(wallet.empty());
    ASSERT_NE(wallet, launched);
    EXPECT_TRUE(subscribes(launched));
    EXPECT_FALSE(subscribes(wallet));
    std::string forged = launched;
    forged.back() = forged.back() == '0' ? '1' : '0';
    EXPECT_FALSE(subscribes(forged));
    EXPECT_FALSE(subscribes(wallet + ".00000000000000000000000000000000"));
}

TEST_F(StudioPlayerIds, ReturningPlayerNeedsItsLaunchedIdNotTheWalletId) {
    const std::string launched = launch();
    EXPECT_EQ(launch(launched), launched);
    const std::string other = launch(walletId(launched));
    EXPECT_NE(walletId(other), walletId(launched));
}

}  // namespace
}  // namespace roulette::test::gameserver
