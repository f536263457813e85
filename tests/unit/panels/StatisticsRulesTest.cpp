/*
 * Checks the statistics kept over a window of the newest results: counts, hottest and coldest
 * numbers, results since a number last came, and the shares of colours, dozens and columns. A
 * rules object takes results newest first, drops values that are no pocket and keeps as many as
 * the window allows. Each later add puts one result in front and, once the window is full, drops
 * the oldest, so the tests compare all the figures before and after such a step. Most expected
 * values come from one repeating sequence whose counts can be worked out by hand.
 */
#include "tables/StatisticsRules.h"

#include "app/FreshProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace roulette {
namespace {

using Counts = std::vector<NumberCount>;

// 600 results newest first, the i-th being i mod 37: in any window every number's count and
// the results since its newest one follow from the window's length.
std::vector<int> cycling() {
    // 600 is more than the longest window of 500, so every window tested on it is full. 100 = 2 *
    // 37 + 26, so 0 to 25 come three times and 26 to 36 twice. 500 = 13 * 37 + 19, so 0 to 18 come
    // fourteen times and the rest thirteen.
    std::vector<int> out;
    for (int i = 0; i < 600; ++i) {
        out.push_back(i % 37);
    }
    return out;
}

// Results, window and the two lists expected from them. hottest may be shorter than five, since a
// number that never came is not hot; coldest starts with the numbers that never came.
struct HotColdCase {
    const char* name;
    std::vector<int> newestFirst;
    int window;
    Counts hottest;
    Counts coldest;
};

class StatisticsHotCold : public testing::TestWithParam<HotColdCase> {
protected:
    FreshProcess fresh;
};

TEST_P(StatisticsHotCold, ListsFiveByCountWithTiesByNumber) {
    const HotColdCase& c = GetParam();
    const StatisticsRules rules(c.newestFirst, c.window);
    EXPECT_EQ(rules.hottest(), c.hottest);
    EXPECT_EQ(rules.coldest(), c.coldest);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StatisticsHotCold,
    testing::Values(
        // Four numbers tie on two: ascending, then the first of the numbers seen once.
        HotColdCase{"TiesOrderedByNumber",
                    {7, 3, 7, 3, 12, 30, 30, 5, 0, 1, 1},
                    100,
                    {{1, 2}, {3, 2}, {7, 2}, {30, 2}, {0, 1}},
                    {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {9, 0}}},
        HotColdCase{"FewerThanFiveSeenListsOnlyThoseAsHot",
                    {17, 17, 17, 4},
                    100,
                    {{17, 3}, {4, 1}},
                    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 0}}},
        HotColdCase{"NothingSeen", {}, 100, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        // Cancelled games and values that name no pocket are no results.
        HotColdCase{
            "OnlyNumbersAreResults", {-1, 37, 9, -1, 9, 100}, 100, {{9, 2}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        // Only the three newest count; a window below one keeps one result.
        HotColdCase{"WindowKeepsTheNewest",
                    {1, 2, 3, 4, 4, 4},
                    3,
                    {{1, 1}, {2, 1}, {3, 1}},
                    {{0, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        HotColdCase{"WindowBelowOneKeepsOne", {8, 9}, 0, {{8, 1}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        HotColdCase{"WindowOfOneHundred",
                    cycling(),
                    StatisticsRules::kShortWindow,
                    {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}},
                    {{26, 2}, {27, 2}, {28, 2}, {29, 2}, {30, 2}}},
        HotColdCase{"WindowOfFiveHundred",
                    cycling(),
                    StatisticsRules::kLongWindow,
                    {{0, 14}, {1, 14}, {2, 14}, {3, 14}, {4, 14}},
                    {{19, 13}, {20, 13}, {21, 13}, {22, 13}, {23, 13}}}),
    [](const testing::TestParamInfo<HotColdCase>& entry) { return std::string(entry.param.name); });

// Expected counts for one window size. The rest of each pair follows by subtraction: for 100
// results, 49 red and 3 zeros leave 48 black.
struct WindowCase {
    int window;
    int zero;
    int red;
    int black;
    int odd;
    int firstDozen;
    int thirdColumn;
};

class StatisticsWindow : public testing::TestWithParam<WindowCase> {
protected:
    FreshProcess fresh;
};

// Counts and shares of the 100- and 500-result windows over the same results.
TEST_P(StatisticsWindow, CountsSinceAndSharesFollowTheWindow) {
    const WindowCase& c = GetParam();
    const StatisticsRules rules(cycling(), c.window);
    EXPECT_EQ(rules.size(), c.window);
    for (int number = 0; number <= 36; ++number) {
        // The sequence starts 0, 1, 2 up to 36, so the newest result of each number has exactly
        // that many newer ones before it, whatever the window, as long as it holds 37 or more.
        EXPECT_EQ(rules.resultsSince(number), number) << number;
    }
    EXPECT_EQ(rules.share(Share::Zero).count, c.zero);
    EXPECT_EQ(rules.share(Share::Red).count, c.red);
    EXPECT_EQ(rules.share(Share::Black).count, c.black);
    EXPECT_EQ(rules.share(Share::Odd).count, c.odd);
    EXPECT_EQ(rules.share(Share::FirstDozen).count, c.firstDozen);
    EXPECT_EQ(rules.share(Share::ThirdColumn).count, c.thirdColumn);
    EXPECT_DOUBLE_EQ(rules.share(Share::Red).percent, 100.0 * c.red / c.window);
}

INSTANTIATE_TEST_SUITE_P(Tables, StatisticsWindow,
                         testing::Values(WindowCase{100, 3, 49, 48, 49, 36, 32},
                                         WindowCase{500, 14, 243, 243, 243, 168, 162}),
                         [](const testing::TestParamInfo<WindowCase>& entry) {
                             return "Last" + std::to_string(entry.param.window);
                         });

struct ShareCase {
    Share part;
    int count;
};

class StatisticsShares : public testing::TestWithParam<ShareCase> {
protected:
    // Declared before the rules, so it is constructed before them and destroyed after them.
    FreshProcess fresh;
    // Red 1, 3, 36; black 2, 13; and one zero.
    const StatisticsRules rules{{0, 1, 2, 3, 13, 36}, 100};
    const StatisticsRules onlyZeros{{0, 0, 0, 0}, 100};
};

// Zero is in none of the parts but its own, and each part is a share of every result.
TEST_P(StatisticsShares, ZeroBelongsToItsOwnShareOnly) {
    const ShareCase& c = GetParam();
    EXPECT_EQ(rules.share(c.part).count, c.count);
    // The zero stays in the divisor: three reds among six results are 50 percent, not 60.
    EXPECT_DOUBLE_EQ(rules.share(c.part).percent, 100.0 * c.count / 6);
    const ShareCount zeros = onlyZeros.share(c.part);
    EXPECT_EQ(zeros.count, c.part == Share::Zero ? 4 : 0);
    EXPECT_DOUBLE_EQ(zeros.percent, c.part == Share::Zero ? 100.0 : 0.0);
    // With no results the share must be 0; dividing zero by zero would give a value that equals
    // nothing.
    EXPECT_EQ(StatisticsRules({}, 100).share(c.part).percent, 0.0);
}

// The sample tells the parts apart: 36 is red but even, 13 is black but odd. Low holds 1, 2, 3 and
// 13, the first column 1 and 13, the third 3 and 36.
INSTANTIATE_TEST_SUITE_P(Parts, StatisticsShares,
                         testing::Values(ShareCase{Share::Red, 3}, ShareCase{Share::Black, 2},
                                         ShareCase{Share::Zero, 1}, ShareCase{Share::Odd, 3}, ShareCase{Share::Even, 2},
                                         ShareCase{Share::Low, 4}, ShareCase{Share::High, 1},
                                         ShareCase{Share::FirstDozen, 3}, ShareCase{Share::SecondDozen, 1},
                                         ShareCase{Share::ThirdDozen, 1}, ShareCase{Share::FirstColumn, 2},
                                         ShareCase{Share::SecondColumn, 1}, ShareCase{Share::ThirdColumn, 2}),
                         [](const testing::TestParamInfo<ShareCase>& entry) { return std::to_string(entry.index); });

TEST(StatisticsShareGroups, EachGroupMakesTheWholeWindowTogetherWithZero) {
    const StatisticsRules rules(cycling(), StatisticsRules::kShortWindow);
    const std::vector<std::vector<Share>> groups = {{Share::Red, Share::Black},
                                                    {Share::Odd, Share::Even},
                                                    {Share::Low, Share::High},
                                                    {Share::FirstDozen, Share::SecondDozen, Share::ThirdDozen},
                                                    {Share::FirstColumn, Share::SecondColumn, Share::ThirdColumn}};
    for (const std::vector<Share>& group : groups) {
        // Zero belongs to no group, so the sums start with it. Without it each group would be 3
        // short of 100.
        int count = rules.share(Share::Zero).count;
        double percent = rules.share(Share::Zero).percent;
        for (const Share part : group) {
            count += rules.share(part).count;
            percent += rules.share(part).percent;
        }
        EXPECT_EQ(count, rules.size());
        // The percentages are added as doubles, so rounding may leave the sum slightly off 100.
        EXPECT_NEAR(percent, 100.0, 1e-9);
    }
}

class StatisticsFolding : public testing::Test {
protected:
    FreshProcess fresh;
};

// A result that arrives while the panel is open is the newest; the oldest leaves the window.
TEST_F(StatisticsFolding, ResultArrivingWhileOpenPushesTheOldestOut) {
    StatisticsRules rules(cycling(), StatisticsRules::kShortWindow);
    ASSERT_EQ(rules.count(25), 3);  // the oldest of the hundred is 99 mod 37 = 25
    EXPECT_TRUE(rules.add(36));
    EXPECT_EQ(rules.size(), 100);
    EXPECT_EQ(rules.newestFirst().front(), 36);
    EXPECT_EQ(rules.count(36), 3);
    EXPECT_EQ(rules.count(25), 2);
    EXPECT_EQ(rules.resultsSince(36), 0);
    EXPECT_EQ(rules.resultsSince(0), 1);
    // 36 now has three as well, but it ties with 0 to 25 and loses to the lower numbers.
    EXPECT_EQ(rules.hottest(), (Counts{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
    // 25 fell from three to two and now leads the numbers seen twice, so 30 drops off the list.
    EXPECT_EQ(rules.coldest(), (Counts{{25, 2}, {26, 2}, {27, 2}, {28, 2}, {29, 2}}));
    EXPECT_EQ(rules.share(Share::Red).count, 49);  // 36 in, 25 out: both red
    EXPECT_EQ(rules.share(Share::Zero).count, 3);
}

TEST_F(StatisticsFolding, ACancelledGameOrAValueThatIsNoPocketChangesNothing) {
    // The window is full, so a value wrongly taken in would push the 6 out and show at once.
    StatisticsRules rules({5, 6}, 2);
    EXPECT_FALSE(rules.add(-1));
    EXPECT_FALSE(rules.add(37));
    EXPECT_EQ(rules.newestFirst(), (std::deque<int>{5, 6}));
    EXPECT_EQ(rules.resultsSince(6), 1);
}

TEST_F(StatisticsFolding, ANumberNeverSeenOrGoneFromTheWindowHasNoResultsSince) {
    StatisticsRules rules({1, 2, 3}, 3);
    EXPECT_EQ(rules.resultsSince(4), std::nullopt);
    EXPECT_EQ(rules.resultsSince(3), 2);
    EXPECT_TRUE(rules.add(4));
    EXPECT_EQ(rules.resultsSince(3), std::nullopt);  // the oldest left the window
    EXPECT_EQ(rules.count(3), 0);
    EXPECT_EQ(rules.resultsSince(4), 0);
    // The window is 4, 1, 2: the new 4 moved the 2 one place back.
    EXPECT_EQ(rules.resultsSince(2), 2);
    // Values outside 0 to 36 are answered like a number that never came.
    EXPECT_EQ(rules.resultsSince(-1), std::nullopt);
    EXPECT_EQ(rules.resultsSince(37), std::nullopt);
    // 2 comes again while its old result leaves the window: counted from the new one.
    EXPECT_TRUE(rules.add(2));
    EXPECT_EQ(rules.newestFirst(), (std::deque<int>{2, 4, 1}));
    // The same add brings a 2 in and drops a 2. Dropping the old one must not erase the position
    // or the count of the new one.
    EXPECT_EQ(rules.resultsSince(2), 0);
    EXPECT_EQ(rules.count(2), 1);
}

}  // namespace
}  // namespace roulette
