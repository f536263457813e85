// The bot bets as a player of each variant does: on the phone the bets go on the zoomed table,
// brought in front from the main table and turned to the page that holds each spot; one plan
// gives the same stakes on both variants and on both views.
#include "display/cycle/TableCases.h"

#include "app/BotPlan.h"
#include "app/BotPlayer.h"

#include <memory>

namespace roulette::test {
namespace {

class BotBettingView : public VariantShell {
protected:
    void play(const std::string& plan) {
        const BotPlan::Parsed parsed = BotPlan::parse(plan);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        bot = std::make_unique<BotPlayer>(*client, *view, platform, parsed.actions);
        client->onBettingOpened = [this](int game) { bot->bettingOpened(game); };
    }
    // Every action has had its turn, and a turn more for each that brought a table in front.
    void actionsRun(int count) { test.scheduler.advance((count + 4) * BotPlayer::kPauseMs + 50); }

    std::unique_ptr<BotPlayer> bot;
};

// 5 on 17 and the split 2|3 (the first page), on 33 and the split 28|29 (the second page), then
// the main table in front, then 1 on 18 and 0 from there, and a called bet whose spots lie on
// both pages.
TEST_P(BotBettingView, PlacesEveryStakeOfThePlanOnBothViews) {
    play(
        "chip 5\ntap bs20\ntap bs53\ntap bs36\ntap bs70\nzoom\nchip 1\ntap bs21\ntap bs2\n"
        "special finale 3\n");
    openGame(1, 40);
    actionsRun(10);
    EXPECT_EQ(bot->actionsRun(), 10u);
    // Finale 3: 3, 13, 23 and 33.
    const Stakes expected = {{20, 5}, {53, 5}, {36, 6}, {70, 5}, {21, 1}, {2, 1}, {6, 1}, {16, 1}, {26, 1}};
    for (const BetSpots* table : tables) {
        EXPECT_EQ(stakesOn(*table), expected) << table->name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, BotBettingView,
                         testing::Values(Case{Variant::Tablet, Table::Zoomed}, Case{Variant::Android, Table::Zoomed}),
                         caseName);

}  // namespace
}  // namespace roulette::test
