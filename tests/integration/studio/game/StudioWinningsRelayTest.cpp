// What the real studio's table hears of a player's win: the wallet's settlement, never what a
// player's broadcast claims.

#include "integration/studio/StudioProcess.h"
#include "integration/studio/game/GameTestClient.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

namespace roulette::test::gameserver {
namespace {

std::string broadcast(const std::string& userId, const QString& gameId, const std::string& win,
                      const std::string& name) {
    return "<command channel=\"table-1\"><broadcastBet color=\"#FF65FF\" win=\"" + win + "\" user_name=\"" + name +
           "\" user_id=\"" + userId + "\" game_id=\"" + gameId.toStdString() +
           "\" table_id=\"1\" vtid=\"\" casino_id=\"c1\"/></command>";
}

int commandsIn(const GameTestClient& client) {
    int commands = 0;
    for (const ServerMessage& message : client.messages())
        commands += message.name == "command" ? 1 : 0;
    return commands;
}

class StudioWinningsRelay : public testing::Test {
protected:
    // Seconds of 100 ms: betting (1.1 s) leaves time for the place-bets requests.
    StudioWinningsRelay()
        : studio({"--betting-seconds", "11", "--spin-seconds", "1", "--pause-seconds", "2", "--second-ms", "100"}) {
        studio.start();
    }

    struct Player {
        std::unique_ptr<StudioProcess::Casino> casino;
        std::string userId;
        std::unique_ptr<GameTestClient> channel;
    };

    // A free-play player launched on a casino session of its own and on the table.
    Player join() {
        Player player{std::make_unique<StudioProcess::Casino>(studio), {}, {}};
        const StudioProcess::Reply reply =
            player.casino->get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=relay"));
        EXPECT_EQ(reply.status, 200);
        const ChannelPlayer launched = ChannelPlayer::fromLaunch(reply.body);
        player.userId = launched.id;
        player.channel = std::make_unique<GameTestClient>(studio.socketPort(), studio.caFile().toStdString());
        EXPECT_TRUE(player.channel->waitConnected() && player.channel->subscribe(launched));
        return player;
    }

    // Places `spots` ("&20=5&noOfBets=1") in game `gameId`; the error id, empty when taken.
    std::string bet(Player& player, const QString& gameId, const QString& spots) {
        const StudioProcess::Reply reply = player.casino->get(
            QStringLiteral("/cgibin/roulette/placebets.jsp?table_id=1&game_id=%1&user_id=%2&vt_id=%3")
                .arg(gameId, QString::fromStdString(player.userId), spots));
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())));
        return doc.document_element().child("error").attribute("id").value();
    }

    StudioProcess studio;
};

TEST_F(StudioWinningsRelay, TableHearsTheSettledWinUnderTheWinnersNameAndNoFakeOne) {
    Player winner = join();
    Player loser = join();
    (void)studio.controlPost(QStringLiteral("/results"), {{QStringLiteral("results"), QJsonArray{17}}});
    const QString gameId = studio.waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    // 5 on 17 pays 5 × 36 = 180; 5 on 18 loses.
    ASSERT_EQ(bet(winner, gameId, QStringLiteral("&20=5&noOfBets=1")), "");
    ASSERT_EQ(bet(loser, gameId, QStringLiteral("&21=5&noOfBets=1")), "");
    ASSERT_TRUE(studio.waitForGameRecorded(gameId));

    // Both claim a win of the whole bank under the casino's name.
    loser.channel->send(broadcast(loser.userId, gameId, "999999999999.99999", "CASINO"));
    winner.channel->send(broadcast(winner.userId, gameId, "999999999999.99999", "CASINO"));

    const int relayed = loser.channel->waitFor("command");
    ASSERT_GE(relayed, 0);
    const ServerMessage& message = loser.channel->messages()[static_cast<std::size_t>(relayed)];
    EXPECT_EQ(message.childAttributes.at("win"), "180");
    EXPECT_EQ(message.childAttributes.at("color"), "#FFAF32");
    EXPECT_EQ(message.childAttributes.at("user_name"), "Guest");  // a free-play player has no name
    EXPECT_EQ(message.childAttributes.at("user_id"), "");
    EXPECT_EQ(message.childAttributes.at("game_id"), gameId.toStdString());
    EXPECT_EQ(message.raw.find(winner.userId), std::string::npos);
    const QString walletId =
        studio.controlGet(QStringLiteral("/player?user_id=") + QString::fromStdString(winner.userId))
            .object()
            .value(QStringLiteral("user_id"))
            .toString();
    ASSERT_FALSE(walletId.isEmpty());
    EXPECT_EQ(message.raw.find(walletId.toStdString()), std::string::npos);
    EXPECT_EQ(message.raw.find("CASINO"), std::string::npos);

    // The loser's claim relayed nothing: once both round trips are back, every relay written
    // has arrived.
    ASSERT_TRUE(loser.channel->roundTrip());
    ASSERT_TRUE(winner.channel->roundTrip());
    EXPECT_EQ(commandsIn(*winner.channel), 0);
    EXPECT_EQ(commandsIn(*loser.channel), 1);
}

}  // namespace
}  // namespace roulette::test::gameserver
