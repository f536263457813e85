/*
 * Checks how stakes, each given as spot, amount and minimum, become the text of a bet request.
 * build separates what is placed from what is rejected, and its noOfBets field counts the
 * different numbers covered, as coveredNumbers does, not the stakes.
 */
#include "games/BetBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette {
namespace {

TEST(BetBatchTest, WorkedExampleDropsTheSplitBelowItsMinimum) {
    // 5 on 17 (spot 20), 10 on red (48), 1 on the split 17/20 (92) whose minimum is 2.
    const auto result = BetBatch::build({{92, 1, 2}, {48, 10, 1}, {20, 5, 1}});
    EXPECT_EQ(result.text, "&20=5&48=10&noOfBets=19");
    EXPECT_EQ(result.accepted, (std::vector<int>{20, 48}));
    EXPECT_EQ(result.rejected, (std::vector<int>{92}));
}

TEST(BetBatchTest, AllBelowMinimumGivesAnEmptyBatchAndRejectsEach) {
    // Spot 100 has no stake, so it is neither accepted nor rejected.
    const auto result = BetBatch::build({{4, 0.5, 1}, {48, 2, 5}, {100, 0, 1}});
    EXPECT_EQ(result.text, "&noOfBets=0");
    EXPECT_TRUE(result.accepted.empty());
    EXPECT_EQ(result.rejected, (std::vector<int>{4, 48}));
}

TEST(BetBatchTest, StakesAreWrittenAsShortestDecimalsAfterRounding) {
    // 0.000004 rounds to nothing and is left out although its minimum is 0.
    const auto result = BetBatch::build({{2, 0.1 + 0.2, 0.1}, {5, 2.5, 1}, {48, 1000, 1}, {6, 0.000004, 0}});
    EXPECT_EQ(result.text, "&2=0.3&5=2.5&48=1000&noOfBets=20");
}

TEST(BetBatchTest, ZeroMinimumNeverWritesEmptySpots) {
    const auto result = BetBatch::build({{4, 0, 0}, {5, 0, 0}});
    EXPECT_EQ(result.text, "&noOfBets=0");
    EXPECT_TRUE(result.rejected.empty());
}

struct CoverageCase {
    const char* name;
    std::vector<int> spots;
    int covered;
};

class CoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageTest, CountsDifferentNumbers) {
    EXPECT_EQ(BetBatch::coveredNumbers(GetParam().spots), GetParam().covered);
}

// A number covered twice counts once: 1 and 2 lie in the first dozen, so the total stays 12.
INSTANTIATE_TEST_SUITE_P(Spots, CoverageTest,
                         ::testing::Values(CoverageCase{"firstDozenAndSplitOneTwo", {43, 52}, 12},
                                           CoverageCase{"redAndBlack", {48, 49}, 36}, CoverageCase{"zeroAlone", {2}, 1},
                                           CoverageCase{"splitsZeroOneAndZeroTwo", {154, 155}, 3},
                                           CoverageCase{"secondRedWithRed", {48, 161}, 18},
                                           CoverageCase{"nothing", {}, 0}),
                         [](const auto& item) { return std::string(item.param.name); });

}  // namespace
}  // namespace roulette
