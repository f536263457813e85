/*
 * Checks the stake kept for one betting spot: placing and undoing chips, minimum and maximum
 * limits, winning numbers, and settlement. Each test builds its own SpotStake and sets its public
 * limits, payout or last bet directly, so no state passes between tests. Settling needs the
 * winners and payout set beforehand, and it carries the stake into lastBetAmount, which the
 * doubling check then reads.
 */
#include "games/SpotStake.h"

#include <gtest/gtest.h>

namespace roulette {
namespace {

TEST(SpotStakeTest, MaximumAllowsAChipThatReachesItExactly) {
    SpotStake spot;
    spot.maxBet = 100;
    spot.addChip(95);
    // Neither check places a chip, so both start from 95: 105 exceeds 100, while exactly 100 is
    // allowed.
    EXPECT_FALSE(spot.fitsMaximum(10));
    EXPECT_TRUE(spot.fitsMaximum(5));
}

TEST(SpotStakeTest, UndoRemovesChipsMostRecentFirst) {
    SpotStake spot;
    spot.addChip(1);
    spot.addChip(5);
    spot.addChip(1);
    EXPECT_TRUE(spot.undoChip());
    EXPECT_DOUBLE_EQ(spot.amount(), 6);
    EXPECT_TRUE(spot.undoChip());
    EXPECT_DOUBLE_EQ(spot.amount(), 1);
    EXPECT_TRUE(spot.undoChip());
    EXPECT_FALSE(spot.hasStake());
    // Undo on an empty spot reports false and leaves the amount at zero.
    EXPECT_FALSE(spot.undoChip());
    EXPECT_DOUBLE_EQ(spot.amount(), 0);
}

TEST(SpotStakeTest, TenthsAddUpExactly) {
    SpotStake spot;
    spot.addChip(0.1);
    spot.addChip(0.2);
    // Exact comparison is deliberate: summing 0.1 and 0.2 as plain doubles gives slightly more
    // than 0.3 and would fail here.
    EXPECT_EQ(spot.amount(), 0.3);
    spot.undoChip();
    spot.undoChip();
    EXPECT_EQ(spot.amount(), 0);
}

TEST(SpotStakeTest, BelowMinimumOnlyWithAStake) {
    SpotStake spot;
    spot.minBet = 5;
    // An empty spot is exempt, although 0 is less than 5.
    EXPECT_FALSE(spot.belowMinimum());
    spot.addChip(1);
    EXPECT_TRUE(spot.belowMinimum());
    spot.addChip(4);
    EXPECT_FALSE(spot.belowMinimum());
}

TEST(SpotStakeTest, CleanKeepsTheLastBet) {
    SpotStake spot;
    spot.lastBetAmount = 7;
    spot.addChip(3);
    spot.winAmount = 9;
    spot.clean();
    EXPECT_EQ(spot.amount(), 0);
    EXPECT_EQ(spot.winAmount, 0);
    EXPECT_TRUE(spot.chipsPlaced().empty());
    EXPECT_EQ(spot.lastBetAmount, 7);
}

TEST(SpotStakeTest, DoubleFitsOnlyWithinTheMaximum) {
    SpotStake spot;
    spot.maxBet = 100;
    spot.lastBetAmount = 60;
    // No chips are placed, so the doubled figure comes from lastBetAmount: 120 is over 100, 100
    // just fits.
    EXPECT_FALSE(spot.doubleFitsMaximum());
    spot.lastBetAmount = 50;
    EXPECT_TRUE(spot.doubleFitsMaximum());
}

struct WinnerCase {
    const char* winners;
    int result;
    bool wins;
};

class WinnersTest : public ::testing::TestWithParam<WinnerCase> {};

TEST_P(WinnersTest, MatchesWholeNumbersOnly) {
    SpotStake spot;
    spot.setWinners(GetParam().winners);
    EXPECT_EQ(spot.winsOn(GetParam().result), GetParam().wins);
}

// Result 13 against "0,1,2,3" and result 1 against "10" would wrongly win under a substring
// search.
INSTANTIATE_TEST_SUITE_P(Texts, WinnersTest,
                         ::testing::Values(WinnerCase{"0,1,2,3", 0, true}, WinnerCase{"0,1,2,3", 3, true},
                                           WinnerCase{"0,1,2,3", 13, false}, WinnerCase{"0", 0, true},
                                           WinnerCase{"10", 1, false}, WinnerCase{"1,2,4,5", 4, true}));

TEST(SpotStakeTest, SettleRecordsTheStakeAndPaysStakeTimesPayout) {
    SpotStake spot;
    spot.setWinners("17");
    spot.betpayout = 36;
    spot.addChip(1);
    EXPECT_TRUE(spot.settle(17));
    EXPECT_EQ(spot.winAmount, 36);
    EXPECT_EQ(spot.lastBetAmount, 1);
}

TEST(SpotStakeTest, SpotWithoutStakeNeverWinsAndKeepsItsLastBet) {
    SpotStake spot;
    spot.setWinners("17");
    spot.betpayout = 36;
    spot.lastBetAmount = 4;
    EXPECT_FALSE(spot.settle(17));
    // Settling without a stake must not overwrite the earlier bet with zero.
    EXPECT_EQ(spot.lastBetAmount, 4);
    EXPECT_EQ(spot.winAmount, 0);
}

TEST(SpotStakeTest, LosingSpotStillRecordsItsStake) {
    SpotStake spot;
    spot.setWinners("17");
    spot.addChip(2.5);
    EXPECT_FALSE(spot.settle(16));
    EXPECT_EQ(spot.lastBetAmount, 2.5);
}

}  // namespace
}  // namespace roulette
