/*
 * Checks rules for placing a chip: enough funds, the table maximum, and the low-risk rule against
 * covering opposite bets. The low-risk rule asks about existing stakes through a callback, which
 * the tests answer from a set of spots. A last group checks which pair of limit names belongs to a
 * spot.
 */
#include "games/BettingRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace roulette {
namespace {

TEST(BettingRulesTest, FundsCoverAChipUpToTheAmountLeft) {
    // Balance 10 with 8 staked leaves 2.
    EXPECT_FALSE(BettingRules::fundsCover(5, 10 - 8));
    EXPECT_TRUE(BettingRules::fundsCover(2, 10 - 8));
    EXPECT_TRUE(BettingRules::fundsCover(0.3, 0.1 + 0.2));
}

TEST(BettingRulesTest, TableMaximumCountsTheWholeTable) {
    // 95 + 10 is over 100, while 95 + 5 reaches it exactly and is allowed.
    EXPECT_FALSE(BettingRules::withinTableMaximum(95, 10, 100));
    EXPECT_TRUE(BettingRules::withinTableMaximum(95, 5, 100));
}

struct LowRiskCase {
    const char* name;
    std::set<int> staked;
    int chipOn;
    bool allowed;
};

class LowRiskTest : public ::testing::TestWithParam<LowRiskCase> {};

TEST_P(LowRiskTest, OppositeOutsideBetsExcludeEachOther) {
    const auto& c = GetParam();
    EXPECT_EQ(BettingRules::lowRiskAllows(c.chipOn, [&](int i) { return c.staked.count(i) > 0; }), c.allowed);
}

// Opposite bets exclude each other only within the same set: red 48 bars black 49 but not the
// second black 162. Of three dozens or columns two may be staked; the third is refused, while more
// chips on a dozen already staked still pass.
INSTANTIATE_TEST_SUITE_P(
    Stakes, LowRiskTest,
    ::testing::Values(
        LowRiskCase{"blackAfterRed", {48}, 49, false}, LowRiskCase{"redAfterBlack", {49}, 48, false},
        LowRiskCase{"secondBlackWithRed", {48}, 162, true}, LowRiskCase{"secondBlackAfterSecondRed", {161}, 162, false},
        LowRiskCase{"highAfterLow", {46}, 51, false}, LowRiskCase{"oddAfterEven", {47}, 50, false},
        LowRiskCase{"secondHighAfterSecondLow", {164}, 165, false},
        LowRiskCase{"secondOddAfterSecondEven", {160}, 163, false}, LowRiskCase{"secondLowWithHigh", {51}, 164, true},
        LowRiskCase{"thirdChipOnFirstDozen", {43, 44}, 43, true},
        LowRiskCase{"thirdChipOnSecondDozen", {43, 44}, 44, true}, LowRiskCase{"thirdDozen", {43, 44}, 45, false},
        LowRiskCase{"thirdColumn", {40, 42}, 41, false}, LowRiskCase{"secondColumn", {40}, 41, true},
        LowRiskCase{"insideSpotAlwaysPasses", {43, 44, 45, 48, 49}, 20, true}),
    [](const auto& item) { return std::string(item.param.name); });

struct KeyCase {
    int index;
    const char* minKey;
    const char* maxKey;
};

class LimitKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LimitKeysTest, KeysFollowTheBetType) {
    const auto keys = BettingRules::limitKeys(GetParam().index);
    // Stops here when there are no keys, since reading an empty optional is undefined.
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->first, GetParam().minKey);
    EXPECT_EQ(keys->second, GetParam().maxKey);
}

// The second outside spots use the names of their bet type, so 161 gives the red limits.
INSTANTIATE_TEST_SUITE_P(
    Spots, LimitKeysTest,
    ::testing::Values(KeyCase{2, "straight_bet_min", "straight_bet_max"},
                      KeyCase{39, "straight_bet_min", "straight_bet_max"},
                      KeyCase{156, "split_bet_min", "split_bet_max"}, KeyCase{157, "trio_bet_min", "trio_bet_max"},
                      KeyCase{159, "corner_bet_min", "corner_bet_max"},
                      KeyCase{143, "six_number_bet_min", "six_number_bet_max"},
                      KeyCase{44, "dozen_bet_min", "dozen_bet_max"}, KeyCase{41, "column_bet_min", "column_bet_max"},
                      KeyCase{163, "odd_bet_min", "odd_bet_max"}, KeyCase{160, "even_bet_min", "even_bet_max"},
                      KeyCase{162, "black_bet_min", "black_bet_max"}, KeyCase{161, "red_bet_min", "red_bet_max"},
                      KeyCase{164, "low_bet_min", "low_bet_max"}, KeyCase{165, "high_bet_min", "high_bet_max"}),
    [](const auto& item) { return std::to_string(item.param.index); });

TEST(BettingRulesTest, NoKeysForIndexThree) {
    // Index 3 lies inside the range but has no limits; 166 is one past 165, the highest index with
    // limits above.
    EXPECT_FALSE(BettingRules::limitKeys(3).has_value());
    EXPECT_FALSE(BettingRules::limitKeys(166).has_value());
}

}  // namespace
}  // namespace roulette
