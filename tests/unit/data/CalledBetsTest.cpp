/*
 * Checks how called bets turn into layout spots. Parameterised cases pass a bet to
 * CalledBets::spots and compare the returned indices with hand-written lists, while a second table
 * holds requests that must come back without a value. Two loop tests take their expectation from
 * BetSpotCatalogue and BetSpotHighlights instead, so they follow the data. Neighbour runs and
 * single splits have their own cases, including the bounds at which they are refused.
 */
#include "tables/CalledBets.h"

#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace roulette {
namespace {

using Kind = CalledBet::Kind;

// Turns roulette numbers into straight-up indices and keeps their order, so {32, 0, 26} becomes
// {35, 2, 29}. The lookup result is dereferenced unchecked, so pass only numbers from 0 to 36.
std::vector<int> straights(const std::vector<int>& numbers) {
    std::vector<int> out;
    for (int number : numbers)
        out.push_back(*BetSpotCatalogue::straightIndex(number));
    return out;
}

struct SpotsCase {
    const char* name;
    CalledBet bet;
    std::vector<int> spots;  // spot indices in placement order
};

class CalledBetSpots : public testing::TestWithParam<SpotsCase> {};

// Finale 4/7 shows how a list arises: 4/7, 14/17 and 24/27 give splits 76 + 3, 76 + 13 and 76 +
// 23, but 34 has no partner because 37 is not on the layout, so it gets the straight-up 34 + 3 =
// 37. The reversed pair 3/0 yields the same list as 0/3.
TEST_P(CalledBetSpots, AreTheCatalogueSpotsInPlacementOrder) {
    const auto spots = CalledBets::spots(GetParam().bet);
    ASSERT_TRUE(spots.has_value());
    // The vectors are compared element by element, so a change of placement order fails even when
    // the same spots are covered.
    EXPECT_EQ(*spots, GetParam().spots);
    EXPECT_EQ(std::set<int>(spots->begin(), spots->end()).size(), spots->size());
    for (int index : *spots)
        EXPECT_TRUE(BetSpotCatalogue::isSpot(index)) << index;
}

// Splits inside a row are 52 + 2r (3r+1/3r+2) and 53 + 2r (3r+2/3r+3), across rows 76 + j
// (j+1/j+4), with zero 154 to 156; straight-ups n + 3, zero 2. Numbers at the end of a row
// (12/13, 15/16, 18/19, 21/22, 24/25, 27/28) do not lie side by side and get straight-ups.
INSTANTIATE_TEST_SUITE_P(Bets, CalledBetSpots,
                         testing::Values(SpotsCase{"jeuZero", {Kind::JeuZero}, {156, 87, 107, 29}},
                                         SpotsCase{"finale0", {Kind::FinaleEnPlein, 0}, {2, 13, 23, 33}},
                                         SpotsCase{"finale1", {Kind::FinaleEnPlein, 1}, {4, 14, 24, 34}},
                                         SpotsCase{"finale6", {Kind::FinaleEnPlein, 6}, {9, 19, 29, 39}},
                                         SpotsCase{"finale7", {Kind::FinaleEnPlein, 7}, {10, 20, 30}},
                                         SpotsCase{"finale9", {Kind::FinaleEnPlein, 9}, {12, 22, 32}},
                                         SpotsCase{"cheval03", {Kind::FinaleACheval, 0, 3}, {156, 85, 95, 105}},
                                         SpotsCase{"cheval12", {Kind::FinaleACheval, 1, 2}, {52, 59, 24, 25, 72}},
                                         SpotsCase{"cheval14", {Kind::FinaleACheval, 1, 4}, {76, 86, 96, 106}},
                                         SpotsCase{"cheval23", {Kind::FinaleACheval, 2, 3}, {53, 15, 16, 66, 73}},
                                         SpotsCase{"cheval25", {Kind::FinaleACheval, 2, 5}, {77, 87, 97, 107}},
                                         SpotsCase{"cheval36", {Kind::FinaleACheval, 3, 6}, {78, 88, 98, 108}},
                                         SpotsCase{"cheval45", {Kind::FinaleACheval, 4, 5}, {54, 61, 27, 28, 74}},
                                         SpotsCase{"cheval47", {Kind::FinaleACheval, 4, 7}, {79, 89, 99, 37}},
                                         SpotsCase{"cheval56", {Kind::FinaleACheval, 5, 6}, {55, 18, 19, 68, 75}},
                                         SpotsCase{"cheval58", {Kind::FinaleACheval, 5, 8}, {80, 90, 100, 38}},
                                         SpotsCase{"cheval69", {Kind::FinaleACheval, 6, 9}, {81, 91, 101, 39}},
                                         SpotsCase{"cheval78", {Kind::FinaleACheval, 7, 8}, {56, 63, 30, 31}},
                                         SpotsCase{"cheval89", {Kind::FinaleACheval, 8, 9}, {57, 21, 22, 70}},
                                         SpotsCase{
                                             "chevalDigitsReversed", {Kind::FinaleACheval, 3, 0}, {156, 85, 95, 105}}),
                         [](const auto& item) { return std::string(item.param.name); });

// Compares the numbers reached by the returned spots with the numbers from 0 to 36 that end in a
// or b. For 7/8 the spots 7/8, 17/18, 27 and 28 give exactly those six numbers; one missing or one
// too many breaks the equality.
TEST(CalledBets, EveryChevalPairIsABetAndItsSplitsCoverBothDigits) {
    for (const auto& [a, b] : CalledBets::kChevalPairs) {
        const auto spots = CalledBets::finaleACheval(a, b);
        ASSERT_TRUE(spots.has_value()) << a << "/" << b;
        std::set<int> covered;
        for (int index : *spots) {
            for (int number : BetSpotCatalogue::numbers(index)) {
                EXPECT_TRUE(number % 10 == a || number % 10 == b) << a << "/" << b << ": " << number;
                covered.insert(number);
            }
        }
        std::set<int> ending;
        for (int number = 0; number <= 36; ++number) {
            if (number % 10 == a || number % 10 == b)
                ending.insert(number);
        }
        EXPECT_EQ(covered, ending) << a << "/" << b;
    }
}

struct Refused {
    const char* name;
    CalledBet bet;
};

// Refusal does not follow from the layout alone: 0/1 is a split of its own (154) and 9 and 12 lie
// side by side, yet neither pair is accepted. A finale en plein takes a digit from 0 to 9, so -1
// and 10 are refused.
class RefusedCalledBets : public testing::TestWithParam<Refused> {};

TEST_P(RefusedCalledBets, YieldNothing) {
    EXPECT_FALSE(CalledBets::spots(GetParam().bet).has_value());
}

INSTANTIATE_TEST_SUITE_P(Requests, RefusedCalledBets,
                         testing::Values(Refused{"finaleBelow0", {Kind::FinaleEnPlein, -1}},
                                         Refused{"finale10", {Kind::FinaleEnPlein, 10}},
                                         Refused{"chevalNotBeside", {Kind::FinaleACheval, 3, 4}},
                                         Refused{"chevalZeroOne", {Kind::FinaleACheval, 0, 1}},
                                         Refused{"chevalSameDigit", {Kind::FinaleACheval, 2, 2}},
                                         Refused{"chevalPastNine", {Kind::FinaleACheval, 9, 12}},
                                         Refused{"chevalNegative", {Kind::FinaleACheval, -1, 2}}),
                         [](const auto& item) { return std::string(item.param.name); });

TEST(CalledBets, DefaultNeighboursAreTheRacetrackEntryOfEveryNumber) {
    for (int number = 0; number <= 36; ++number) {
        const int area = *BetSpotCatalogue::straightIndex(number);
        // The highlight entry is keyed by the straight-up index, not by the number: 5 is looked up
        // as NB8 and zero as NB2.
        const auto* entry = BetSpotHighlights::find("NB" + std::to_string(area));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(CalledBets::neighbours(number, CalledBets::kDefaultNeighbours), *entry) << number;
    }
}

struct NeighbourCase {
    int number;
    // Neighbours on each side, so a run has 2 * count + 1 numbers: count 9 lists 19.
    int count;
    // The centre number stands in the middle. The cases for 23 and 26 follow the wheel sequence
    // (8, 23, 10), those for 0 and 8 run against it (32, 0, 26), so the direction depends on the
    // number.
    std::vector<int> numbers;
};

class Neighbours : public testing::TestWithParam<NeighbourCase> {};

TEST_P(Neighbours, RunAlongTheWheelInTheRacetracksOrder) {
    EXPECT_EQ(CalledBets::neighbours(GetParam().number, GetParam().count), straights(GetParam().numbers));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Neighbours,
    testing::Values(NeighbourCase{0, 1, {32, 0, 26}}, NeighbourCase{23, 1, {8, 23, 10}},
                    NeighbourCase{8, 3, {5, 10, 23, 8, 30, 11, 36}},
                    NeighbourCase{26, 9, {9, 22, 18, 29, 7, 28, 12, 35, 3, 26, 0, 32, 15, 19, 4, 21, 2, 25, 17}},
                    NeighbourCase{0, 9, {34, 17, 25, 2, 21, 4, 19, 15, 32, 0, 26, 3, 35, 12, 28, 7, 29, 18, 22}}));

// A count of 9 is still accepted above; 10 and 0 give no value instead of a shortened run.
TEST(CalledBets, NeighboursRefuseACountOrNumberOutOfRange) {
    EXPECT_FALSE(CalledBets::neighbours(5, 0).has_value());
    EXPECT_FALSE(CalledBets::neighbours(5, 10).has_value());
    EXPECT_FALSE(CalledBets::neighbours(37, 2).has_value());
    EXPECT_FALSE(CalledBets::neighbours(-1, 2).has_value());
}

TEST(CalledBets, SplitsAreFoundOnlyForNumbersSideBySide) {
    EXPECT_EQ(CalledBets::splitIndex(0, 3), 156);
    EXPECT_EQ(CalledBets::splitIndex(3, 0), 156);
    EXPECT_EQ(CalledBets::splitIndex(0, 1), 154);
    EXPECT_EQ(CalledBets::splitIndex(12, 15), 87);
    EXPECT_EQ(CalledBets::splitIndex(35, 36), 75);
    // 21 ends a row and 22 starts the next, so consecutive numbers alone do not make a split.
    // 36/39 fits the step of three between rows, but 39 is past the layout.
    EXPECT_FALSE(CalledBets::splitIndex(21, 22).has_value());
    EXPECT_FALSE(CalledBets::splitIndex(0, 4).has_value());
    EXPECT_FALSE(CalledBets::splitIndex(36, 39).has_value());
}

}  // namespace
}  // namespace roulette
