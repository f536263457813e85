// The key a game's result goes by: the game channel announces the result or the cancellation
// by it, and the recent results, the statistics and the player's game history list the game by
// it, while the game keeps its id for its own messages, the bets and the control API.
#include "integration/studio/StudioProcess.h"
#include "integration/studio/game/GameTestClient.h"

#include <QJsonObject>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace roulette::test::gameserver {
namespace {

struct KeyCase {
    const char* name;
    bool cancelled;
};

class StudioResultKeys : public testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override {
        studio.start();
        const StudioProcess::Reply launch =
            player.get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=mobile&version=social&aid="));
        ASSERT_EQ(launch.status, 200);
        channelPlayer = ChannelPlayer::fromLaunch(launch.body);
        userId = channelPlayer.id;
        ASSERT_FALSE(userId.empty());
    }

    // The document of the reply, kept until the next one.
    const pugi::xml_document& load(const StudioProcess::Reply& reply) {
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())))
            << reply.body.toStdString();
        return document;
    }

    // The recent results of the document at `path` that `id` names, as "id=value" lines.
    std::string listed(const QString& path, const std::string& id) {
        std::string found;
        for (const pugi::xml_node result :
             load(player.get(path)).document_element().child("recentresults").children()) {
            if (result.attribute("id").value() == id)
                found += id + "=" + result.text().get() + "\n";
        }
        return found;
    }

    StudioProcess studio;
    StudioProcess::Casino player{studio};
    ChannelPlayer channelPlayer;
    std::string userId;
    pugi::xml_document document;
};

TEST_P(StudioResultKeys, TheResultsKeyIsNotTheGameIdAndEveryDocumentListsTheGameByIt) {
    GameTestClient channel(studio.socketPort(), studio.caFile().toStdString());
    ASSERT_TRUE(channel.waitConnected());
    ASSERT_TRUE(channel.subscribe(channelPlayer));

    // A game seen from its start: its own messages carry its id, its end the result's key.
    const int opened = channel.waitForOpening();
    ASSERT_GE(opened, 0);
    const std::string game = channel.messages()[static_cast<std::size_t>(opened)].id();
    const QString gameId = QString::fromStdString(game);
    const QJsonObject phase = studio.controlGet(QStringLiteral("/phase")).object();
    ASSERT_EQ(phase.value("game_id").toString(), gameId);
    const QString announcedKey = phase.value("result_id").toString();
    const QString gameNumber = phase.value("game_number").toString();
    ASSERT_FALSE(gameNumber.isEmpty());
    const StudioProcess::Reply bet = player.get(
        QStringLiteral("/cgibin/roulette/placebets.jsp?table_id=1&game_id=%1&user_id=%2&vt_id=&20=5&noOfBets=1")
            .arg(gameId, QString::fromStdString(userId)));
    ASSERT_TRUE(bet.body.contains("<balance>995</balance>")) << bet.body.toStdString();
    if (GetParam().cancelled)
        (void)studio.controlPost(QStringLiteral("/cancel"), {{QStringLiteral("game_id"), gameId}});

    const int ended =
        channel.waitFor([](const ServerMessage& m) { return m.name == "gameresult" || m.name == "canceled"; },
                        static_cast<std::size_t>(opened));
    ASSERT_GE(ended, 0);
    const ServerMessage end = channel.messages()[static_cast<std::size_t>(ended)];
    EXPECT_EQ(end.name, GetParam().cancelled ? "canceled" : "gameresult");
    const std::string key = end.id();
    ASSERT_FALSE(key.empty());
    EXPECT_NE(key, game);
    EXPECT_EQ(key.find(game), std::string::npos) << key;  // not the id behind a prefix either
    EXPECT_EQ(announcedKey.toStdString(), key);
    ASSERT_TRUE(studio.waitForGameRecorded(gameId));
    EXPECT_EQ(studio.resultKeyOf(gameId).toStdString(), key);

    // The channel says "25 RED"; the documents list the number alone.
    const std::string value = GetParam().cancelled ? "-1" : end.text.substr(0, end.text.find(' '));
    const QString recent = QStringLiteral("/cgibin/roulette/history.jsp?count=15&table_id=1");
    EXPECT_EQ(listed(recent, key), key + "=" + value + "\n");
    EXPECT_EQ(listed(recent, game), "");
    const QString statistics = QStringLiteral("/cgibin/roulette/statistics.jsp?table_id=1&count=500");
    EXPECT_EQ(listed(statistics, key), GetParam().cancelled ? "" : key + "=" + value + "\n");
    EXPECT_EQ(listed(statistics, game), "");

    const pugi::xml_node item =
        load(player.get(QStringLiteral("/player/audit/mobileXML.jsp?user_id=") + QString::fromStdString(userId)))
            .document_element()
            .child("item");
    EXPECT_EQ(std::string(item.attribute("game_id").value()), game);
    EXPECT_EQ(std::string(item.attribute("result_id").value()), key);
    EXPECT_EQ(item.attribute("game_number").value(), gameNumber.toStdString());  // the "GAME NO." players saw
    EXPECT_EQ(std::string(item.attribute("result").value()), value);
    EXPECT_STREQ(item.attribute("amount").value(), "5");
}

INSTANTIATE_TEST_SUITE_P(Ends, StudioResultKeys, testing::Values(KeyCase{"Settled", false}, KeyCase{"Cancelled", true}),
                         [](const testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace roulette::test::gameserver
