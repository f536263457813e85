// A finger pressed and lifted on a racetrack area places that area's bet and no other, on every
// table a variant offers for betting: on the ring's cells (the curved ends included) and on the sectors,
// through the window as a player touches it and as the bot taps it. The tablet draws the ring.
#include "display/cycle/CycleFixture.h"
#include "display/cycle/TableCases.h"

#include "app/BotPlan.h"
#include "app/BotPlayer.h"
#include "app/RouletteMobileAndroid.h"
#include "display/ShapeClip.h"
#include "display/base/PointerEvents.h"
#include "games/MobileBettingOptions.h"
#include "games/RacetrackArt.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"
#include "tables/CalledBets.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace roulette::test {
namespace {

// What was added from `before` to `after`.
Stakes added(const Stakes& before, const Stakes& after) {
    Stakes change;
    for (const auto& [index, amount] : after) {
        const auto old = before.find(index);
        if (const double more = amount - (old == before.end() ? 0 : old->second); more != 0) {
            change[index] = more;
        }
    }
    return change;
}

// One chip of 1 on every spot of area k's entry.
Stakes betOf(int k) {
    Stakes bet;
    for (int index : *BetSpotHighlights::find("NB" + std::to_string(k))) {
        bet[index] += 1;
    }
    return bet;
}

std::string describe(const Stakes& stakes) {
    std::ostringstream text;
    for (const auto& [index, amount] : stakes) {
        text << " bs" << index << "=" << amount;
    }
    return text.str();
}

// The racetrack areas at opacity 1.
std::set<int> litAreas(const RacetrackArt& track) {
    std::set<int> lit;
    for (int k = 0; k < BetSpotHighlights::kRacetrackAreas; ++k) {
        if (track.area(k)->opacity() == 1) {
            lit.insert(k);
        }
    }
    return lit;
}

class RacetrackTouch : public VariantShell {
protected:
    void TearDown() override {
        bot.reset();
        VariantShell::TearDown();
    }

    // Betting is open long enough for a tap on every area, with the table of the case in front.
    void openBetting() {
        openGame(1, kBettingSeconds);
        if (GetParam().table == Table::Main) {
            client->hideBetSpotsZoomInMC();
            test.scheduler.advance(BotPlayer::kPauseMs);  // the zoomed panel has slid away
        }
    }
    [[nodiscard]] BetSpots& table() const { return client->tableInFront(); }
    [[nodiscard]] RacetrackArt& track() const { return dynamic_cast<RacetrackArt&>(*table().racetrack()); }

    // Time runs on until the bot has run `count` actions, and no further.
    void untilRun(std::size_t count) {
        for (int ms = 0; bot->actionsRun() < count; ms += kTickMs) {
            ASSERT_LT(ms, 2 * BotPlayer::kPauseMs) << "the bot stands still at action " << bot->actionsRun();
            test.scheduler.advance(kTickMs);
        }
        ASSERT_EQ(bot->actionsRun(), count);
    }

    static constexpr int kBettingSeconds = 40;
    static constexpr int kTickMs = 10;
    std::unique_ptr<BotPlayer> bot;
};

// A press on the middle of each area lights that area's bet on the racetrack, and the release
// there places it.
TEST_P(RacetrackTouch, TheMiddleOfEveryAreaTakesItsOwnBet) {
    openBetting();
    ASSERT_NO_FATAL_FAILURE(pick(client->chips(), 1));
    table().showHideNeighbourSpecialBets();
    ASSERT_TRUE(table().racetrack()->isVisible());
    RacetrackArt& art = track();
    // The zoomed table lies inside the stage mask that clips it.
    ASSERT_EQ(art.area(0)->isClipped(), GetParam().table == Table::Zoomed);
    for (int k = 0; k < BetSpotHighlights::kRacetrackAreas; ++k) {
        const QPointF middle = art.areaCentre(k);
        ASSERT_TRUE(art.areaPath(k).contains(middle)) << "nb" << k;
        const QPointF at = art.mapToScene(middle);
        const Stakes before = stakesOn(table());
        press(*view, at);
        std::set<int> expectedLit;
        for (const auto& [index, amount] : betOf(k)) {
            expectedLit.insert(index);
        }
        EXPECT_EQ(litAreas(art), expectedLit) << "pressed on nb" << k;
        release(*view, at);
        EXPECT_EQ(added(before, stakesOn(table())), betOf(k))
            << "lifted on nb" << k << " at " << at.x() << "," << at.y() << ", placed"
            << describe(added(before, stakesOn(table())));
    }
}

// The bot taps each area through the window where its tap lands: every "tap nbK" places the
// bet of area K.
TEST_P(RacetrackTouch, EveryBotTapOnAnAreaPlacesThatAreasBet) {
    std::string plan = GetParam().table == Table::Main ? "zoom\n" : "";
    plan += "chip 1\nracetrack\n";
    for (int k = 0; k < BetSpotHighlights::kRacetrackAreas; ++k) {
        plan += "tap nb" + std::to_string(k) + "\n";
    }
    const BotPlan::Parsed parsed = BotPlan::parse(plan);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    bot = std::make_unique<BotPlayer>(*client, *view, platform, parsed.actions);
    client->onBettingOpened = [this](int game) { bot->bettingOpened(game); };
    openGame(1, kBettingSeconds);
    const std::size_t before = parsed.actions.size() - BetSpotHighlights::kRacetrackAreas;
    ASSERT_NO_FATAL_FAILURE(untilRun(before));
    ASSERT_TRUE(table().racetrack()->isVisible());
    for (int k = 0; k < BetSpotHighlights::kRacetrackAreas; ++k) {
        const Stakes earlier = stakesOn(table());
        ASSERT_NO_FATAL_FAILURE(untilRun(before + k + 1));
        const Stakes placed = added(earlier, stakesOn(table()));
        EXPECT_EQ(placed, betOf(k)) << "tap nb" << k << " placed" << describe(placed);
    }
    EXPECT_EQ(bot->actionsRun(), parsed.actions.size());
}

// A neighbour count set with the racetrack's buttons, then a racetrack area tapped by the bot,
// and the numbers that take a chip. Area k of a number carries its straight-up index: area 2
// is 0, areas 4 to 39 the numbers 1 to 36; area 0 is the tiers, whatever the count.
struct CountedTap {
    int neighbours;
    int area;
    std::set<int> numbers;
};

const CountedTap kCountedTaps[] = {
    {2, 17, {1, 20, 14, 31, 9}},                             // 14, with the default count: the area's own entry
    {2, 2, {3, 26, 0, 32, 15}},                              // 0
    {2, 0, {5, 8, 10, 11, 13, 16, 23, 24, 27, 30, 33, 36}},  // the tiers
    {1, 20, {25, 17, 34}},                                   // 17
    {3, 39, {6, 27, 13, 36, 11, 30, 8}},                     // 36
    {1, 4, {33, 1, 20}},                                     // 1
    {1, 0, {5, 8, 10, 11, 13, 16, 23, 24, 27, 30, 33, 36}},  // the tiers still
};

// One chip of 1 on the straight-up spot of each number.
Stakes straightsOf(const std::set<int>& numbers) {
    Stakes bet;
    for (int number : numbers) {
        bet[BetSpotCatalogue::STRAIGHTS[static_cast<std::size_t>(number)]] = 1;
    }
    return bet;
}

// The bot aims at the racetrack of the table a player sees: every tap lands on that table's
// area and places the numbers around the area's number with the count in force.
TEST_P(RacetrackTouch, EveryBotTapAfterANeighbourCountPlacesTheNumbersAroundIt) {
    const std::string tableName = GetParam().table == Table::Main ? "betSpotsMC" : "betSpotsZoomInMC";
    std::string plan = GetParam().table == Table::Main ? "zoom\n" : "";
    plan += "chip 1\nracetrack\n";
    for (const CountedTap& row : kCountedTaps) {
        plan += "neighbours " + std::to_string(row.neighbours) + "\ntap nb" + std::to_string(row.area) + "\n";
    }
    const BotPlan::Parsed parsed = BotPlan::parse(plan);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    bot = std::make_unique<BotPlayer>(*client, *view, platform, parsed.actions);
    client->onBettingOpened = [this](int game) { bot->bettingOpened(game); };
    openGame(1, kBettingSeconds);
    std::size_t run = parsed.actions.size() - 2 * std::size(kCountedTaps);
    ASSERT_NO_FATAL_FAILURE(untilRun(run));
    ASSERT_TRUE(table().racetrack()->isVisible());
    for (const CountedTap& row : kCountedTaps) {
        const std::string tapped = "nb" + std::to_string(row.area);
        SCOPED_TRACE("neighbours " + std::to_string(row.neighbours) + ", tap " + tapped);
        ASSERT_NO_FATAL_FAILURE(untilRun(++run));
        EXPECT_EQ(table().neighbourCount(), row.neighbours);
        const Stakes earlier = stakesOn(table());
        trace.clear();
        ASSERT_NO_FATAL_FAILURE(untilRun(++run));
        const Stakes placed = added(earlier, stakesOn(table()));
        EXPECT_EQ(placed, straightsOf(row.numbers)) << "placed" << describe(placed);
        const std::string landing = "." + tableName + ".neighbourBetsMC." + tapped + " over";
        EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                                [&](const std::string& line) {
                                    return line.rfind("BOT: tap " + tapped + " at", 0) == 0 &&
                                           line.find(landing) != std::string::npos;
                                }))
            << "no trace of the tap on " << tableName << "'s " << tapped;
    }
}

// The numbers whose dot shows on the racetrack.
std::set<int> markedNumbers(const RacetrackArt& art) {
    std::set<int> marked;
    for (int number = 0; number <= 36; ++number) {
        if (art.numberMarked(number)) {
            marked.insert(number);
        }
    }
    return marked;
}

// The racetrack lies over the chips of the inside bets: a dot in a number's cell shows each
// number they cover, on the view that placed them and on the other, and goes with the chips.
TEST_P(RacetrackTouch, ItMarksTheNumbersThatTheInsideBetsUnderItCover) {
    openBetting();
    ASSERT_NO_FATAL_FAILURE(pick(client->chips(), 1));
    table().showHideNeighbourSpecialBets();
    table().placeCalledBet(CalledBets::jeuZero());
    const std::set<int> jeuZero = {0, 3, 12, 15, 26, 32, 35};
    EXPECT_EQ(markedNumbers(track()), jeuZero);
    const auto* other = client->tableInFront().betname() == "betSpotsMC" ? "betSpotsZoomInMC" : "betSpotsMC";
    for (QGraphicsItem* item : view->scene()->items()) {
        if (auto* found = dynamic_cast<BetSpots*>(item); found != nullptr && found->betname() == other) {
            EXPECT_EQ(markedNumbers(dynamic_cast<RacetrackArt&>(*found->racetrack())), jeuZero) << other;
        }
    }
    // Each dot lies in its number's cell, over the ring.
    for (int number : jeuZero) {
        const int area = *BetSpotCatalogue::straightIndex(number);
        const auto* mark = track().child<Clip>(QStringLiteral("mark%1").arg(number));
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(track().areaPath(area).contains(mark->boundingRect().center())) << number;
    }
    // An outside bet lies beside the racetrack and marks nothing more.
    table().spot(BetSpotCatalogue::RED)->placeChip();
    EXPECT_EQ(markedNumbers(track()), jeuZero);
    client->bettingOptions().undoMC()->onTap(*client->bettingOptions().undoMC());
    client->bettingOptions().undoMC()->onTap(*client->bettingOptions().undoMC());
    settle();
    EXPECT_TRUE(stakesOn(table()).empty());
    EXPECT_TRUE(markedNumbers(track()).empty());
}

// The ring of the racetrack is the tablet's; the phone's racetrack is a panel of buttons.
INSTANTIATE_TEST_SUITE_P(Variants, RacetrackTouch,
                         testing::Values(Case{Variant::Tablet, Table::Main}, Case{Variant::Tablet, Table::Zoomed}),
                         caseName);

}  // namespace
}  // namespace roulette::test
