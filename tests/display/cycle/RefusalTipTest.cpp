// A refused chip always tells the player why, whatever tip showed a moment before: the bot's
// taps, 300 ms apart, on each table of both variants, and every tip the player is shown is one
// "tip" line of the observation.
#include "display/cycle/CycleFixture.h"
#include "display/cycle/TableCases.h"

#include "app/BotPlan.h"
#include "app/BotPlayer.h"
#include "ui/ToolTip.h"

#include <QGraphicsScene>

#include <memory>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

// Straight-ups take 1 to 100 and splits 2 to 100; chips of 1, 5 and 100.
class RefusalTip : public VariantShell {
protected:
    void beforeLayout() override {
        VariantShell::beforeLayout();
        documents["/cgibin/tableconfig.jsp"] =
            "<tableconfig><gameconfig-param demo=\"false\" low_mob=\"lo\" med_mob=\"me\" high_mob=\"hi\" "
            "straight_bet_min=\"1\" straight_bet_max=\"100\" split_bet_min=\"2\" split_bet_max=\"100\"/>"
            "</tableconfig>";
        documents["/cgibin/roulette/state.jsp"] =
            "<state><table>One</table><chip_amounts>1,5,100</chip_amounts><table_bet_min_limit>1"
            "</table_bet_min_limit><table_bet_max_limit>500</table_bet_max_limit></state>";
        std::string& language = documents["/player/games/languages/en.xml"];
        language.insert(language.rfind("</language>"),
                        "<minbetis>MINIMUM BET IS #bet#</minbetis><maxbetis>MAXIMUM BET IS #bet#</maxbetis>");
    }
    void TearDown() override {
        bot.reset();
        VariantShell::TearDown();
    }

    // The bot plays `plan` on the table of the case from the moment betting opens until its
    // last action has run.
    void play(const std::string& plan) {
        const std::string inFront = GetParam().table == Table::Main ? "zoom\n" + plan : plan;
        const BotPlan::Parsed parsed = BotPlan::parse(inFront);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        bot = std::make_unique<BotPlayer>(*client, *view, platform, parsed.actions);
        client->onBettingOpened = [this](int game) { bot->bettingOpened(game); };
        openGame(1, 40);
        test.scheduler.advance(static_cast<int>(parsed.actions.size()) * BotPlayer::kPauseMs + 50);
        ASSERT_EQ(bot->actionsRun(), parsed.actions.size());
    }
    // The texts of the observation's "tip" lines, in order.
    [[nodiscard]] std::vector<std::string> tips() const {
        std::vector<std::string> texts;
        for (const std::string& line : observedOf("tip")) {
            const std::string key = "\"text\":\"";
            const std::size_t from = line.find(key) + key.size();
            texts.push_back(line.substr(from, line.find('"', from) - from));
        }
        return texts;
    }

    // The clip named `name` on the stage, or nullptr.
    [[nodiscard]] const QGraphicsItem* named(const QString& name) const {
        for (QGraphicsItem* item : view->scene()->items()) {
            if (Clip::nameOf(*item) == name) {
                return item;
            }
        }
        return nullptr;
    }
    // The drawn area on the stage of the clip named `name`, or nothing while it is hidden.
    [[nodiscard]] QRectF shownArea(const QString& name) const {
        const QGraphicsItem* item = named(name);
        if (item == nullptr || !item->isVisible()) {
            return {};
        }
        return item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
    }
    // Every tip shown (the shell's over the video, the table's own) lies whole on the stage
    // and off the countdown, which shows.
    void expectTipsOnTheStageClearOfTheCountdown() const {
        const QRectF stageArea(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
        const QRectF countdown = shownArea(QStringLiteral("timerMC"));
        ASSERT_FALSE(countdown.isEmpty());
        int tipsShown = 0;
        for (const QGraphicsItem* tip :
             {static_cast<const QGraphicsItem*>(client->tableInFront().tip()), named(QStringLiteral("tooltipMC"))}) {
            ASSERT_NE(tip, nullptr);
            if (!tip->isVisible() || tip->opacity() == 0) {
                continue;
            }
            ++tipsShown;
            const QRectF area = tip->mapRectToScene(tip->boundingRect() | tip->childrenBoundingRect());
            EXPECT_TRUE(stageArea.contains(area)) << Clip::nameOf(*tip).toStdString() << " at " << area.x() << ","
                                                  << area.y() << " " << area.width() << " x " << area.height();
            EXPECT_FALSE(area.intersects(countdown)) << Clip::nameOf(*tip).toStdString() << " over the countdown";
        }
        EXPECT_GE(tipsShown, 1);
    }
    std::unique_ptr<BotPlayer> bot;
};

// The minimum reminder of the split shows 900 ms before the second 100 on straight 1 is
// refused: the refusal still shows, on the table and over the video.
TEST_P(RefusalTip, ARefusalShowsRightAfterAMinimumReminder) {
    ASSERT_NO_FATAL_FAILURE(play("chip 5\ntap bs20\nchip 1\ntap bs52\nchip 100\ntap bs4\ntap bs4\n"));
    EXPECT_EQ(tips(), (std::vector<std::string>{"MINIMUM BET IS 2", "MAXIMUM BET IS 100"}));
    EXPECT_EQ(client->tableInFront().tip()->text(), "MAXIMUM BET IS 100");
    EXPECT_DOUBLE_EQ(client->tableInFront().spot(4)->chipAmount(), 100);
}

// Each of two refusals 300 ms apart tells the player why.
TEST_P(RefusalTip, EveryRefusalOfARunShowsItsTip) {
    ASSERT_NO_FATAL_FAILURE(play("chip 100\ntap bs4\ntap bs4\ntap bs4\n"));
    EXPECT_EQ(tips(), (std::vector<std::string>{"MAXIMUM BET IS 100", "MAXIMUM BET IS 100"}));
}

// The refusal's tips, once faded in, leave the countdown in view.
TEST_P(RefusalTip, TipsLeaveTheCountdownInView) {
    ASSERT_NO_FATAL_FAILURE(play("chip 100\ntap bs4\ntap bs4\n"));
    test.scheduler.advance(ToolTip::kFadeInMs);
    expectTipsOnTheStageClearOfTheCountdown();
}

// A long tip on a spot at the stage's left edge (1-18 on the left) lies whole on the stage.
TEST_P(RefusalTip, ATipAtTheLeftEdgeIsNotCut) {
    ASSERT_NO_FATAL_FAILURE(play("chip 1\n"));
    BetSpots& table = client->tableInFront();
    int leftmost = -1;
    double leftmostX = 1e9;
    for (int index : {46, 164}) {
        if (Clip* holder = table.chipHolder(index); holder != nullptr && holder->isVisible()) {
            const double x = holder->mapToScene(QPointF()).x();
            if (x < leftmostX) {
                leftmostX = x;
                leftmost = index;
            }
        }
    }
    ASSERT_NE(leftmost, -1);
    table.showTip("THE MINIMUM BET ON 1-18 IS 5: ADD A CHIP", table.chipHolder(leftmost), leftmost);
    test.scheduler.advance(ToolTip::kFadeInMs);
    expectTipsOnTheStageClearOfTheCountdown();
}

INSTANTIATE_TEST_SUITE_P(Variants, RefusalTip, kEveryTable, caseName);

}  // namespace
}  // namespace roulette::test
