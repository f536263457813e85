/*
 * Puts chips on the betting table by taps, by direct calls and through whole-table actions, and
 * checks what the spots hold afterwards. Stakes set with placeBetOnTable, or with lastbet followed
 * by repeat, prepare a situation; a tap or placeChip then meets the limits under test. Results are
 * read from the spots' stakes and from the events, tips and updates that the fixture records, so
 * several tests clear the events once the set-up is done. Other tests cover undo, lighting, the
 * racetrack and the link from the zoomed view to the main one.
 */
#include "display/TextField.h"
#include "tables/BetSpotCatalogue.h"
#include "ui/ToolTip.h"
#include "utilities/GlobalConfig.h"

#include "TableFixture.h"

#include <set>

namespace roulette::test {
namespace {

using BetSpotsTest = TableFixture;

// Spot index of the number 17. The numbers 1 to 36 have their straight-up spots at number + 3, so
// 17 is spot 20; zero does not follow this and is spot 2.
constexpr int kSeventeen = 20;

// One chip value offered to an empty spot while 2 is left to stake, and whether it must land.
struct FundsCase {
    const char* name;
    double chip;
    bool taken;
};

class FundsTest : public TableFixture, public testing::WithParamInterface<FundsCase> {};

// Balance 10 with 8 staked leaves 2 for new chips.
TEST_P(FundsTest, ChipMustNotExceedTheFundsLeft) {
    open(10);
    main->spot(kSeventeen)->placeBetOnTable(8);
    chips->selectedChip(GetParam().chip);
    events.clear();
    main->spot(5)->placeChip();
    EXPECT_EQ(stake(5), GetParam().taken ? GetParam().chip : 0);
    if (!GetParam().taken) {
        // Has to be a fatal check, because front() on an empty list is undefined.
        ASSERT_FALSE(tips().empty());
        EXPECT_EQ(tips().front(), "INSUFFICIENT FUNDS");
    }
}

// Two is the edge: it equals the funds left and must be taken, while 3 must be refused. Both
// parameterised tests above run with all four values.
INSTANTIATE_TEST_SUITE_P(Chips, FundsTest,
                         testing::Values(FundsCase{"five", 5, false}, FundsCase{"three", 3, false},
                                         FundsCase{"two", 2, true}, FundsCase{"one", 1, true}),
                         [](const auto& item) { return std::string(item.param.name); });

// A language document without the refusals' texts refuses the same chips: the checks decide,
// not whether a text was found.
TEST_P(FundsTest, ChipOverTheFundsIsRefusedEvenWithoutTheRefusalsText) {
    pugi::xml_document bare;
    bare.append_child("language");
    // Goes into the shared Language object, so it must happen before the chip is tried.
    Language::getInstance().xml(bare);
    open(10);
    main->spot(kSeventeen)->placeBetOnTable(8);
    chips->selectedChip(GetParam().chip);
    main->spot(5)->placeChip();
    EXPECT_EQ(stake(5), GetParam().taken ? GetParam().chip : 0);
}

// The plain balance of 1000 would cover either chip, so only the session balance can explain the
// refusal: 12 - 10 staked leaves 2, too little for 5 but enough for 1.
TEST_F(BetSpotsTest, RegulatedSessionChecksTheSessionBalanceLessTheStake) {
    GlobalConfig::AAMS = true;
    setBalanceDocument({{"balance", "1000"}, {"session_balance", "12"}});
    main->spot(kSeventeen)->placeBetOnTable(10);
    chips->selectedChip(5);
    main->spot(5)->placeChip();
    EXPECT_EQ(stake(5), 0);
    chips->selectedChip(1);
    main->spot(5)->placeChip();
    EXPECT_EQ(stake(5), 1);
}

// The refusal hangs on the spot index. With 5 on spot 48, spot 49 stays empty, yet 162 takes the
// same chip under the same flag.
TEST_F(BetSpotsTest, LowRiskRefusesBlackAfterRedButNotTheSecondBlack) {
    auto withLowRisk = limits;
    withLowRisk["low_risk"] = "1";
    setTableConfigDocument(withLowRisk);
    pick(5);
    tapSpot(48);
    tapSpot(49);
    EXPECT_EQ(stake(49), 0);
    EXPECT_EQ(tips().back(), "BET RESTRICTIONS APPLY");
    tapSpot(162);
    EXPECT_EQ(stake(162), 5);
}

// Adding to dozens that already hold chips stays allowed, so 43 and 44 each reach 2 x 5 = 10. Only
// the first chip on a third dozen is refused.
TEST_F(BetSpotsTest, BonusBalanceRefusesTheThirdDozen) {
    setBalanceDocument({{"balance", "1000"}, {"bonus_balance", "3"}});
    main->balance(1000);
    pick(5);
    tapSpot(43);
    tapSpot(44);
    tapSpot(43);
    tapSpot(44);
    tapSpot(45);
    EXPECT_EQ(stake(43), 10);
    EXPECT_EQ(stake(44), 10);
    EXPECT_EQ(stake(45), 0);
}

// Same two taps as in the low-risk test but without the flag, which shows that the flag alone
// causes the refusal there.
TEST_F(BetSpotsTest, WithoutRestrictionsOppositesCombine) {
    pick(5);
    tapSpot(48);
    tapSpot(49);
    EXPECT_EQ(stake(49), 5);
}

// With 95 already staked, a 10 would make 105 and is refused, whereas a 5 makes exactly 100 and is
// taken: the maximum itself is still allowed.
TEST_F(BetSpotsTest, TableMaximumRefusesAChipTheSpotWouldTake) {
    main->setupBettingLimits(1, 100);
    main->spot(kSeventeen)->placeBetOnTable(95);
    pick(5);
    pick(25);
    chips->selectedChip(10);
    main->spot(5)->placeChip();
    EXPECT_EQ(stake(5), 0);
    EXPECT_EQ(tips().back(), "MAXIMUM TABLE BET IS 100");
    chips->selectedChip(5);
    main->spot(5)->placeChip();
    EXPECT_EQ(stake(5), 5);
}

TEST_F(BetSpotsTest, UndoAfterRepeatTakesTappedChipsThenTheWholeRepeat) {
    // Setting the last bets by hand gives repeat something to replay without playing a game first.
    main->spot(kSeventeen)->lastbet(10);
    main->spot(48)->lastbet(20);
    main->repeat();
    ASSERT_EQ(main->totalBet(), 30);
    pick(1);
    tapSpot(5);
    tapSpot(kSeventeen);
    ASSERT_EQ(main->totalBet(), 32);
    // The total goes 32, 31, 30, 0: each tapped chip is a step of its own, while the 10 and 20 put
    // down by repeat leave together.
    main->undo();
    EXPECT_EQ(stake(kSeventeen), 10);
    main->undo();
    EXPECT_EQ(stake(5), 0);
    EXPECT_EQ(main->totalBet(), 30);
    main->undo();
    EXPECT_EQ(main->totalBet(), 0);
    // Nothing is left to take back, but the call still raises its UndoEvent, hence four events
    // below. The last bets stay at 10 + 20 = 30 throughout.
    main->undo();
    EXPECT_EQ(main->totalBet(), 0);
    EXPECT_EQ(count("UndoEvent"), 4);
    EXPECT_EQ(main->getLastBetAmount(), 30);
}

// Doubling 60 gives 120, over the 100 allowed, so no spot changes, not even the 20 that would fit
// by itself. The DoubleBetEvent is still raised.
TEST_F(BetSpotsTest, DoubleOverTheTableMaximumIsRefusedAsAWhole) {
    main->setupBettingLimits(1, 100);
    main->spot(kSeventeen)->lastbet(40);
    main->spot(48)->lastbet(20);
    main->repeat();
    ASSERT_EQ(main->totalBet(), 60);
    events.clear();
    main->doubleBet();
    EXPECT_EQ(main->totalBet(), 60);
    EXPECT_EQ(stake(kSeventeen), 40);
    EXPECT_EQ(count("DoubleBetEvent"), 1);
    EXPECT_EQ(tips().back(), "MAXIMUM TABLE BET IS 100");
    // Centred on the holder of spot 44, 18 to the left of it and above it.
    const QRectF tip = main->tip()->bounds();
    const QPointF holder = main->chipHolder(44)->pos();
    EXPECT_NEAR(tip.center().x(), holder.x() - 18, 2);
    EXPECT_NEAR(tip.bottom(), holder.y() - 18, 2);
    bool logged = false;
    for (const auto& line : trace)
        logged = logged || line.find("DOUBLE PRESSED - BUT CROSSING TABLE LIMIT") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Spot 20 would go from 40 to 80, over its own maximum of 50, and keeps 40; spot 48 goes from 20
// to 40, making 80 in all. The placement order stays empty because neither repeat nor double adds
// to it.
TEST_F(BetSpotsTest, DoubleWithinTheTableMaximumRefusesOnlyTheSpotOverItsOwn) {
    main->spot(kSeventeen)->max(50);
    main->spot(kSeventeen)->lastbet(40);
    main->spot(48)->lastbet(20);
    main->repeat();
    main->doubleBet();
    EXPECT_EQ(stake(kSeventeen), 40);
    EXPECT_EQ(stake(48), 40);
    EXPECT_EQ(updates().back(), 80);
    EXPECT_TRUE(main->chipsPlacedOrder().empty());
}

TEST_F(BetSpotsTest, TiersWithFundsForFiveChipsPlacesFive) {
    open(25);
    pick(5);
    main->showHideNeighbourSpecialBets();
    ASSERT_TRUE(main->racetrack()->isVisible());
    // Starts the event count at zero, so that the 12 clone events below all come from the one tap.
    events.clear();
    Clip* tiers = main->racetrack()->child<Clip>("nb0");
    tap(view, tiers->sceneBoundingRect().center());
    EXPECT_EQ(main->totalBet(), 25);
    EXPECT_EQ(main->chipsPlacedOrder().size(), 5u);
    EXPECT_EQ(stake(33 + 3), 5);  // the first listed number, 33
    const auto refused = tips();
    // The area stands for 12 chips of 5 and the funds cover five, so 12 - 5 = 7 are refused. Clone
    // events are raised for the refused chips as well.
    EXPECT_EQ(std::count(refused.begin(), refused.end(), "INSUFFICIENT FUNDS"), 7);
    EXPECT_EQ(count("CloneChipEvent"), 12);
}

TEST_F(BetSpotsTest, TouchingARacetrackAreaLightsItsNumbersOnTableAndTrack) {
    main->showHideNeighbourSpecialBets();
    press(view, main->racetrack()->child<Clip>("nb7")->sceneBoundingRect().center());
    for (int number : {2, 21, 4, 19, 15}) {
        EXPECT_DOUBLE_EQ(main->spot(number + 3)->opacity(), BetSpot::kLitOpacity) << number;
        EXPECT_DOUBLE_EQ(main->racetrack()->child<Clip>(QStringLiteral("nb%1").arg(number + 3))->opacity(), 1);
    }
    // The number 5 lies beside 4 on the table but not on the wheel, so it must stay dark.
    EXPECT_DOUBLE_EQ(main->spot(5 + 3)->opacity(), 0);
    release(view, main->racetrack()->child<Clip>("nb7")->sceneBoundingRect().center());
    press(view, QPointF(2, 2));
    EXPECT_DOUBLE_EQ(main->spot(4 + 3)->opacity(), 0);
    EXPECT_DOUBLE_EQ(main->racetrack()->child<Clip>("nb7")->opacity(), 0);
}

// The touched spot belongs in the list only if it lights itself: touching split 52 lights spots 4
// and 5 but not 52.
struct LightCase {
    const char* name;
    int touched;
    std::vector<int> lit;  // every spot lit, the touched one included when it lights
};

class LightingTest : public TableFixture, public testing::WithParamInterface<LightCase> {};

TEST_P(LightingTest, TouchLightsTheSpotsOfItsCoverageEntry) {
    press(view, main->spot(GetParam().touched)->sceneBoundingRect().center());
    const std::set<int> lit(GetParam().lit.begin(), GetParam().lit.end());
    // Goes through the whole catalogue, so a spot that lights without being listed fails too.
    for (int index : BetSpotCatalogue::spotIndices()) {
        const double expected = lit.count(index) > 0 ? BetSpot::kLitOpacity : 0.0;
        EXPECT_DOUBLE_EQ(main->spot(index)->opacity(), expected) << index;
    }
    // Moving off the spot puts the light out again.
    drag(view, QPointF(384, 200));
    for (int index : GetParam().lit)
        EXPECT_DOUBLE_EQ(main->spot(index)->opacity(), 0) << index;
}

// Spots 16 to 27 are the numbers 13 to 24 of the touched dozen. The firstFour case mixes spot 2
// for zero with 4, 5 and 6 for the numbers 1 to 3.
INSTANTIATE_TEST_SUITE_P(Spots, LightingTest,
                         testing::Values(LightCase{"dozen", 44, {44, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
                                         LightCase{"split", 52, {4, 5}}, LightCase{"straight", 20, {20}},
                                         LightCase{"firstFour", 159, {2, 4, 5, 6}}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(BetSpotsTest, ZoomedTapIsMirroredOnTheMainView) {
    // The shell's wiring while the zoomed view is in front: zoomed → main only.
    zoom->addEventListener("CloneChipEvent", [this](const EventParams& event) { main->cloneChip(event); });
    zoom->setVisible(true);
    main->setVisible(false);
    pick(25);
    events.clear();
    tapSpot(kSeventeen, zoom);
    EXPECT_EQ(zoom->spot(kSeventeen)->chipAmount(), 25);
    EXPECT_EQ(stake(kSeventeen), 25);
    // One update for the chip, not one per view, although both views now hold 25.
    ASSERT_EQ(updates().size(), 1u);
    EXPECT_EQ(updates().back(), 25);
    // The main view's own clone event goes nowhere, so nothing comes back.
    EXPECT_EQ(count("CloneChipEvent"), 1);
    EXPECT_EQ(zoom->spot(kSeventeen)->chipAmount(), 25);
}

// A call made while closed is dropped, not remembered: the first call after reopening shows the
// racetrack and the next one hides it.
TEST_F(BetSpotsTest, RacetrackToggleDoesNothingWhileBettingIsClosed) {
    main->disableBetting();
    main->showHideNeighbourSpecialBets();
    EXPECT_FALSE(main->racetrack()->isVisible());
    main->enableBetting();
    main->showHideNeighbourSpecialBets();
    EXPECT_TRUE(main->racetrack()->isVisible());
    main->showHideNeighbourSpecialBets();
    EXPECT_FALSE(main->racetrack()->isVisible());
}

struct BalanceCase {
    const char* name;
    int state;
    double expected;
};

class BalanceAccessorTest : public TableFixture, public testing::WithParamInterface<BalanceCase> {};

// With 30 staked and the balance set to 100, the getter gives 100 - 30 = 70 in BETS_CLOSED, but
// the full 100 in SENDING_BETS and RESULT.
TEST_P(BalanceAccessorTest, StakeLeavesTheBalanceOnceBetsAreSent) {
    main->spot(kSeventeen)->placeBetOnTable(30);
    GameState::state(GetParam().state);
    main->balance(100);
    EXPECT_EQ(main->balance(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(States, BalanceAccessorTest,
                         testing::Values(BalanceCase{"betsClosed", GameState::BETS_CLOSED, 70},
                                         BalanceCase{"sendingBets", GameState::SENDING_BETS, 100},
                                         BalanceCase{"result", GameState::RESULT, 100}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(BetSpotsTest, ClearTableKeepsThePlacementOrderAndLastBets) {
    pick(5);
    tapSpot(kSeventeen);
    main->spot(kSeventeen)->lastbet(3);
    main->clearTable();
    EXPECT_EQ(main->totalBet(), 0);
    EXPECT_EQ(main->chipsPlacedOrder().size(), 1u);
    EXPECT_EQ(main->getLastBetAmount(), 3);
    // The order still names the spot that was just emptied; undoing that entry must not push the
    // total below zero.
    main->undo();
    EXPECT_EQ(main->totalBet(), 0);
    main->clearAllLastBets();
    EXPECT_EQ(main->getLastBetAmount(), 0);
}

TEST_F(BetSpotsTest, SectorLabelsAreTheLanguageTextsInCapitals) {
    EXPECT_EQ(main->racetrack()->child<TextField>("label1")->text(), "TIER");
    EXPECT_EQ(main->racetrack()->child<TextField>("label2")->text(), "ORPHELINS");
    EXPECT_EQ(main->racetrack()->child<TextField>("label3")->text(), "VOISINS DU ZERO");
}

}  // namespace
}  // namespace roulette::test
