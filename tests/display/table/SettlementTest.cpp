/*
 * Follows stakes to the end of a game: getBetsBatchString drops those below their spot's minimum
 * and writes the rest as text, and calculateWinnings pays or empties the spots and places the win
 * marker. Settlement also records the last bets and, after a delay run here on a hand-driven
 * scheduler, raises ShowWinnings and then EndGame.
 */
#include "TableFixture.h"

namespace roulette::test {
namespace {

using SettlementTest = TableFixture;

TEST_F(SettlementTest, WorkedExampleBatchDropsTheSplitBelowItsMinimum) {
    main->spot(92)->min(2);
    main->spot(20)->placeBetOnTable(5);
    main->spot(48)->placeBetOnTable(10);
    main->spot(92)->placeBetOnTable(1);
    events.clear();
    // noOfBets counts the numbers covered, 1 for the straight-up and 18 for spot 48, whereas the
    // accepted count is of spots. The dropped split brings one update with the remaining 5 + 10 =
    // 15.
    EXPECT_EQ(main->getBetsBatchString(), "&20=5&48=10&noOfBets=19");
    EXPECT_EQ(main->acceptedBetCount(), 2);
    EXPECT_EQ(main->rejectedBetCount(), 1);
    EXPECT_EQ(stake(92), 0);
    EXPECT_EQ(main->spot(92)->stackChip(), nullptr);
    EXPECT_EQ(updates(), (std::vector<double>{15}));
}

TEST_F(SettlementTest, AllStakesBelowMinimumAreEmptiedOneByOne) {
    main->spot(20)->min(5);
    main->spot(48)->min(5);
    main->spot(20)->placeBetOnTable(1);
    main->spot(48)->placeBetOnTable(2);
    events.clear();
    EXPECT_EQ(main->getBetsBatchString(), "&noOfBets=0");
    EXPECT_EQ(main->rejectedBetCount(), 2);
    // The total of 3 falls to 2 when the first spot is emptied and to 0 with the second, one
    // update each.
    EXPECT_EQ(updates(), (std::vector<double>{2, 0}));
}

// As doubles, 0.1 + 0.2 gives slightly more than 0.3, and that excess must not reach the text.
TEST_F(SettlementTest, TenthsAreWrittenExactly) {
    main->spot(2)->min(0.1);
    main->spot(2)->placeBetOnTable(0.1);
    main->spot(2)->placeBetOnTable(0.2);
    EXPECT_EQ(main->getBetsBatchString(), "&2=0.3&noOfBets=1");
}

TEST_F(SettlementTest, EmptyTableGivesAnEmptyBatch) {
    EXPECT_EQ(main->getBetsBatchString(), "&noOfBets=0");
}

// A rejection of one game must not make the next game's fully accepted batch look partial.
TEST_F(SettlementTest, CountsStartAgainAtEveryBatch) {
    main->spot(92)->min(2);
    main->spot(92)->placeBetOnTable(1);
    main->spot(20)->placeBetOnTable(5);
    // Called for its side effect: building the batch is what sets the counts.
    static_cast<void>(main->getBetsBatchString());
    ASSERT_EQ(main->rejectedBetCount(), 1);
    // The game is cancelled: no settlement, so the timer never resets the counts.
    open(1000);
    main->spot(20)->placeBetOnTable(5);
    EXPECT_EQ(main->getBetsBatchString(), "&20=5&noOfBets=1");
    EXPECT_EQ(main->rejectedBetCount(), 0);
    EXPECT_EQ(main->acceptedBetCount(), 1);
}

struct MarkerCase {
    int result;
    int spot;
};

class WinMarkerTest : public TableFixture, public testing::WithParamInterface<MarkerCase> {};

TEST_P(WinMarkerTest, MarkerSitsOnTheHolderOfTheResultsStraightUp) {
    // No stake is needed for the marker; the result alone places it.
    static_cast<void>(main->calculateWinnings(GetParam().result));
    EXPECT_EQ(main->winningSpotIndex(), GetParam().spot);
    EXPECT_TRUE(main->winMarker()->isVisible());
    EXPECT_EQ(main->winMarker()->pos(), main->chipHolder(GetParam().spot)->pos());
    main->clearTable();
    EXPECT_FALSE(main->winMarker()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Results, WinMarkerTest,
                         testing::Values(MarkerCase{0, 2}, MarkerCase{36, 39}, MarkerCase{17, 20}));

TEST_F(SettlementTest, NoWinnerEmptiesEveryStakeAndKeepsItAsLastBet) {
    main->spot(20)->placeBetOnTable(5);
    main->spot(48)->placeBetOnTable(10);
    EXPECT_EQ(main->calculateWinnings(2), 0);
    EXPECT_EQ(main->winnings(), 0);
    EXPECT_EQ(stake(20), 0);
    EXPECT_EQ(stake(48), 0);
    EXPECT_EQ(main->getLastBetAmount(), 15);
    EXPECT_TRUE(main->chipsPlacedOrder().empty());
    // One millisecond short of the delay nothing may be raised; the next one brings both events.
    platform.scheduler.advance(BetSpots::kSettlementDelayMs - 1);
    EXPECT_EQ(count("ShowWinnings"), 0);
    platform.scheduler.advance(1);
    EXPECT_EQ(count("ShowWinnings"), 1);
    EXPECT_EQ(count("EndGame"), 1);
    // Guards the index below, as size() - 2 would wrap round with fewer than two events.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].type, "ShowWinnings");
    EXPECT_EQ(events.back().type, "EndGame");
}

TEST_F(SettlementTest, StraightUpPaysThirtySixAndTheStackShowsIt) {
    main->spot(20)->placeBetOnTable(1);
    main->spot(48)->placeBetOnTable(2);  // 17 is black
    // The 36 for a stake of 1 is the 35 to 1 win with the stake itself included.
    EXPECT_EQ(main->calculateWinnings(17), 36);
    EXPECT_EQ(main->spot(20)->winnings(), 36);
    ASSERT_NE(main->spot(20)->stackChip(), nullptr);
    EXPECT_EQ(main->spot(20)->stackChip()->label(), "36");
    EXPECT_EQ(stake(48), 0);
    EXPECT_TRUE(traced("WINNINGS FOR 20: 36"));
}

TEST_F(SettlementTest, SettlementRecordsLastBetsForRepeat) {
    main->spot(20)->placeBetOnTable(5);
    main->spot(48)->placeBetOnTable(10);
    // Forgets the last bets after staking, so repeat can only replay what the settlement recorded.
    main->clearAllLastBets();
    static_cast<void>(main->calculateWinnings(17));
    platform.scheduler.advance(BetSpots::kSettlementDelayMs);
    open(1000);
    main->repeat();
    EXPECT_EQ(stake(20), 5);
    EXPECT_EQ(stake(48), 10);
    EXPECT_EQ(updates().back(), 15);
}

TEST_F(SettlementTest, ResultOutsideTheWheelSettlesNothing) {
    main->spot(20)->placeBetOnTable(5);
    // A result that is not on the wheel must leave the stake in place, not treat it as lost.
    EXPECT_EQ(main->calculateWinnings(-1), 0);
    EXPECT_EQ(stake(20), 5);
    EXPECT_FALSE(main->winMarker()->isVisible());
}

}  // namespace
}  // namespace roulette::test
