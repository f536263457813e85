/*
 * Checks one betting spot at a time: its limits, undo, doubling, settling, and the label and
 * colour of its stack chip. Stakes arrive in two ways, by pick followed by tapSpot as a player
 * would, or by calling the spot directly. Refusals and reminders are read from tips(), and a test
 * clears events before a touch so that an earlier tip cannot satisfy the check. Every test uses
 * the spot of 17 except the one on the first four, which needs several winning numbers.
 */
#include "games/ChipGraphic.h"
#include "ui/ToolTip.h"

#include "TableFixture.h"

namespace roulette::test {
namespace {

using BetSpotTest = TableFixture;

// Straight-up indices are the number plus 3, so 17 + 3 = 20; the same index appears in the spot's
// name, bs20.
constexpr int kSeventeen = 20;  // straight-up index of 17

// The maximum is inclusive: 95 + 10 = 105 is refused whole, leaving 95, while 95 + 5 = 100 is
// accepted.
TEST_F(BetSpotTest, SpotMaximumRefusesTheChipThatWouldPassIt) {
    main->spot(kSeventeen)->max(100);
    pick(100);
    tapSpot(kSeventeen);
    ASSERT_EQ(stake(kSeventeen), 100);
    main->spot(kSeventeen)->undo();
    main->spot(kSeventeen)->placeBetOnTable(95);
    ASSERT_EQ(stake(kSeventeen), 95);
    EXPECT_FALSE(main->spot(kSeventeen)->placeBetOnTable(10));
    EXPECT_EQ(stake(kSeventeen), 95);
    EXPECT_EQ(tips().back(), "MAXIMUM BET IS 100");
    EXPECT_TRUE(main->spot(kSeventeen)->placeBetOnTable(5));
    EXPECT_EQ(stake(kSeventeen), 100);
}

// Unlike the maximum, the minimum refuses nothing: a stake of 1 under a minimum of 5 stays on the
// spot and only brings up the tip.
TEST_F(BetSpotTest, StakeBelowMinimumIsKeptWithAReminderOnTapAndOnTouch) {
    main->spot(kSeventeen)->min(5);
    pick(1);
    tapSpot(kSeventeen);
    EXPECT_EQ(stake(kSeventeen), 1);
    EXPECT_EQ(tips().back(), "MINIMUM BET IS 5");
    // Drops the tip left by the tap, so the checks below prove that the touch alone repeats it.
    events.clear();
    press(view, main->spot(kSeventeen)->sceneBoundingRect().center());
    ASSERT_FALSE(tips().empty());
    EXPECT_EQ(tips().back(), "MINIMUM BET IS 5");
    EXPECT_EQ(main->tip()->text().toStdString(), "MINIMUM BET IS 5");
    EXPECT_TRUE(main->tip()->isVisible());
}

// The stake goes 7, 6, 1, 0, one chip per undo, and a further undo on the empty spot changes
// nothing. The stack chip disappears with the last chip, so fetch stackChip() again after each
// undo rather than keeping the pointer.
TEST_F(BetSpotTest, UndoTakesChipsOffOneByOneAndRemovesTheStack) {
    BetSpot& spot = *main->spot(kSeventeen);
    for (double chip : {1.0, 5.0, 1.0}) {
        pick(chip);
        tapSpot(kSeventeen);
    }
    ASSERT_EQ(spot.chipAmount(), 7);
    spot.undo();
    EXPECT_EQ(spot.chipAmount(), 6);
    spot.undo();
    EXPECT_EQ(spot.chipAmount(), 1);
    ASSERT_NE(spot.stackChip(), nullptr);
    spot.undo();
    EXPECT_EQ(spot.chipAmount(), 0);
    EXPECT_EQ(spot.stackChip(), nullptr);
    spot.undo();
    EXPECT_EQ(spot.chipAmount(), 0);
}

// With 25 and then 1 placed the label shows the total, 26, but the colour is that of the 1. Undo
// takes off the latest chip, and the colour then follows the remaining 25.
TEST_F(BetSpotTest, StackShowsTheColourOfTheChipJustPlacedThenOfItsStake) {
    BetSpot& spot = *main->spot(kSeventeen);
    pick(25);
    tapSpot(kSeventeen);
    pick(1);
    tapSpot(kSeventeen);
    ASSERT_NE(spot.stackChip(), nullptr);
    EXPECT_EQ(spot.stackChip()->label(), "26");
    EXPECT_EQ(spot.stackChip()->colourValue(), 1);
    spot.undo();
    EXPECT_EQ(spot.stackChip()->label(), "25");
    EXPECT_EQ(spot.stackChip()->colourValue(), 25);
}

TEST_F(BetSpotTest, InexactLabelOffersTheExactAmountAsATipThatStays) {
    BetSpot& spot = *main->spot(kSeventeen);
    spot.max(5000);
    main->setupBettingLimits(1, 5000);
    // Set again after the table's limits, so the spot's own 5000 is the last word before the bets.
    spot.max(5000);
    open(5000);
    pick(500);
    for (int i = 0; i < 3; ++i)
        tapSpot(kSeventeen);
    ASSERT_EQ(spot.chipAmount(), 1500);
    EXPECT_EQ(spot.stackChip()->label(), "1.5k+");
    events.clear();
    press(view, spot.sceneBoundingRect().center());
    ASSERT_FALSE(tips().empty());
    EXPECT_EQ(tips().back(), "1500");
    EXPECT_EQ(main->tip()->text().toStdString(), "1500");
    // The exact amount stays until the finger leaves the spot.
    platform.scheduler.advance(10000);
    EXPECT_TRUE(main->tip()->isVisible());
    // Opacity is the check that counts: a tip that has faded away is still visible to isVisible(),
    // only transparent.
    EXPECT_DOUBLE_EQ(main->tip()->opacity(), ToolTip::kShownOpacity);
}

// Nothing to repeat must not leave a stack chip showing zero.
TEST_F(BetSpotTest, RepeatWithoutLastBetLeavesTheSpotEmpty) {
    BetSpot& spot = *main->spot(kSeventeen);
    spot.repeat();
    EXPECT_EQ(spot.chipAmount(), 0);
    EXPECT_EQ(spot.stackChip(), nullptr);
}

// Doubling works from the last bet, not from the stake on the spot. Twice 60 is 120 and is
// refused, so the 5 stays; twice 50 is exactly 100 and replaces the 5, since adding to it would
// give 105. The result is not recorded as placed chips.
TEST_F(BetSpotTest, DoubleOverTheSpotMaximumIsRefusedAndKeepsTheStake) {
    BetSpot& spot = *main->spot(kSeventeen);
    spot.max(100);
    spot.lastbet(60);
    spot.placeBetOnTable(5);
    spot.doubleBet();
    EXPECT_EQ(spot.chipAmount(), 5);
    EXPECT_EQ(tips().back(), "MAXIMUM BET IS 100");
    spot.lastbet(50);
    spot.doubleBet();
    EXPECT_EQ(spot.chipAmount(), 100);
    EXPECT_TRUE(spot.chipsPlaced().empty());
}

// The label drops the fraction and marks it with a plus: 12.5 becomes "12+". Setting the amount
// also creates the stack chip.
TEST_F(BetSpotTest, SettingTheStakeTracesIt) {
    main->spot(kSeventeen)->chipAmount(12.5);
    EXPECT_TRUE(traced("BetSpot: setChipAmount(val: 12.5):bs20"));
    EXPECT_EQ(main->spot(kSeventeen)->stackChip()->label(), "12+");
}

// The list has commas at both ends so that whole numbers can be matched: 13 must lose although 1
// and 3 are both listed. Settling moves the stake into lastbet, which is why each round resets it
// to 0 first. Without a stake even a listed number does not win, and settling leaves the last bet
// at 4.
TEST_F(BetSpotTest, WinnersOfTheFirstFourAndASpotWithoutStake) {
    BetSpot& spot = *main->spot(159);
    ASSERT_EQ(spot.winners(), ",0,1,2,3,");
    for (int result : {0, 3}) {
        spot.placeBetOnTable(1);
        spot.lastbet(0);
        EXPECT_TRUE(spot.isWinningNumber(result)) << result;
        EXPECT_EQ(spot.lastbet(), 0) << "asking settles nothing";
        EXPECT_TRUE(spot.settle(result)) << result;
        EXPECT_EQ(spot.lastbet(), 1);
        spot.clean();
    }
    spot.placeBetOnTable(1);
    EXPECT_FALSE(spot.isWinningNumber(13));
    EXPECT_FALSE(spot.settle(13));
    spot.clean();
    spot.lastbet(4);
    EXPECT_FALSE(spot.isWinningNumber(0));
    EXPECT_FALSE(spot.settle(0));
    EXPECT_EQ(spot.lastbet(), 4);
}

// The true from settle says that the number hit, not that money was won. The stake of 5 is still
// remembered as the last bet.
TEST_F(BetSpotTest, WinningSpotWithPayoutZeroWinsNothingAndIsEmptied) {
    BetSpot& spot = *main->spot(kSeventeen);
    spot.payout(0);
    spot.placeBetOnTable(5);
    EXPECT_TRUE(spot.settle(17));
    EXPECT_EQ(spot.winnings(), 0);
    EXPECT_EQ(spot.chipAmount(), 0);
    EXPECT_EQ(spot.stackChip(), nullptr);
    EXPECT_EQ(spot.lastbet(), 5);
}

// Disabling betting hides the spot as well as keeping its stake at 0.
TEST_F(BetSpotTest, DisabledSpotTakesNoTaps) {
    main->disableBetting();
    tapSpot(kSeventeen);
    EXPECT_EQ(stake(kSeventeen), 0);
    EXPECT_FALSE(main->spot(kSeventeen)->isVisible());
}

}  // namespace
}  // namespace roulette::test
