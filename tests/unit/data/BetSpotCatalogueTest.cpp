/*
 * Checks the fixed table of bet spots, the highlight lists built on the same indices, and the bet
 * data read from and written to XML. Literal rows pin the catalogue first; later tests then use it
 * as the reference for the highlights and the racetrack areas. Highlight entries hold spot
 * indices, not roulette numbers, so they are turned back into numbers before they are compared.
 * The tests share no changing state and can run in any order.
 */
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotData.h"
#include "tables/BetSpotHighlights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

namespace roulette {
namespace {

// Turns indices of straight spots into roulette numbers, keeping their order: {2, 4, 39} gives {0,
// 1, 36}. The lookup's result is dereferenced unchecked, so each index passed in must be a
// straight.
std::vector<int> numbersOf(const std::vector<int>& straightIndices) {
    std::vector<int> out;
    for (int index : straightIndices)
        out.push_back(*BetSpotCatalogue::numberOfStraight(index));
    return out;
}

TEST(BetSpotCatalogue, IndicesRunFrom2To165WithoutIndex3) {
    const auto& indices = BetSpotCatalogue::spotIndices();
    // 2 to 165 is 164 values, and leaving out 3 makes 163.
    ASSERT_EQ(indices.size(), 163u);
    EXPECT_EQ(indices.front(), 2);
    EXPECT_EQ(indices[1], 4);
    EXPECT_EQ(indices.back(), 165);
    EXPECT_FALSE(BetSpotCatalogue::isSpot(3));
    EXPECT_FALSE(BetSpotCatalogue::isSpot(1));
    EXPECT_FALSE(BetSpotCatalogue::isSpot(166));
    // An index without a spot gives an empty answer, not an error, so callers can ask about any
    // index.
    EXPECT_FALSE(BetSpotCatalogue::type(3).has_value());
    EXPECT_TRUE(BetSpotCatalogue::numbers(3).empty());
}

// The numbers are compared as a list, so their ascending order is part of what a row checks.
struct SpotCase {
    int index;
    BetType type;
    std::vector<int> numbers;
};

class SpotRows : public testing::TestWithParam<SpotCase> {};

TEST_P(SpotRows, TypeAndNumbersFollowTheLayout) {
    const auto& c = GetParam();
    EXPECT_EQ(BetSpotCatalogue::type(c.index), c.type);
    EXPECT_EQ(BetSpotCatalogue::numbers(c.index), c.numbers);
}

// The rows take the ends of each run of indices, where an offset error would show. Splits 52 to 75
// join neighbours within a row of three, splits 76 to 108 join n and n + 3 at index 75 + n (92 is
// 17 and 20), and 154 to 159 are the bets that include zero.
INSTANTIATE_TEST_SUITE_P(
    Layout, SpotRows,
    testing::Values(SpotCase{2, BetType::Straight, {0}}, SpotCase{4, BetType::Straight, {1}},
                    SpotCase{39, BetType::Straight, {36}},
                    SpotCase{40, BetType::Column, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34}},
                    SpotCase{42, BetType::Column, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36}},
                    SpotCase{44, BetType::Dozen, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
                    SpotCase{52, BetType::Split, {1, 2}}, SpotCase{53, BetType::Split, {2, 3}},
                    SpotCase{75, BetType::Split, {35, 36}}, SpotCase{76, BetType::Split, {1, 4}},
                    SpotCase{92, BetType::Split, {17, 20}}, SpotCase{108, BetType::Split, {33, 36}},
                    SpotCase{109, BetType::Corner, {1, 2, 4, 5}}, SpotCase{110, BetType::Corner, {2, 3, 5, 6}},
                    SpotCase{130, BetType::Corner, {32, 33, 35, 36}}, SpotCase{131, BetType::Trio, {1, 2, 3}},
                    SpotCase{142, BetType::Trio, {34, 35, 36}}, SpotCase{143, BetType::SixNumber, {1, 2, 3, 4, 5, 6}},
                    SpotCase{153, BetType::SixNumber, {31, 32, 33, 34, 35, 36}}, SpotCase{154, BetType::Split, {0, 1}},
                    SpotCase{156, BetType::Split, {0, 3}}, SpotCase{157, BetType::Trio, {0, 1, 2}},
                    SpotCase{158, BetType::Trio, {0, 2, 3}}, SpotCase{159, BetType::Corner, {0, 1, 2, 3}}));

TEST(BetSpotCatalogue, EvenMoneySpotsAndTheirSecondSpotsCoverTheSameNumbers) {
    // Each even-money bet can be placed on two spots with different indices, such as red on 48 and
    // 161. Both must agree, or the same bet would cover different numbers depending on where it
    // was laid.
    const std::vector<std::pair<int, int>> pairs = {{47, 160}, {48, 161}, {49, 162}, {50, 163}, {46, 164}, {51, 165}};
    for (const auto& [first, second] : pairs) {
        EXPECT_EQ(BetSpotCatalogue::numbers(first), BetSpotCatalogue::numbers(second)) << first;
        EXPECT_EQ(BetSpotCatalogue::type(first), BetSpotCatalogue::type(second)) << first;
        EXPECT_EQ(BetSpotCatalogue::numbers(first).size(), 18u) << first;
    }
    EXPECT_EQ(BetSpotCatalogue::type(46), BetType::Low);
    EXPECT_EQ(BetSpotCatalogue::type(51), BetType::High);
    // As the numbers ascend, the last of 46 and the first of 51 show that the halves meet between
    // 18 and 19.
    EXPECT_EQ(BetSpotCatalogue::numbers(46).back(), 18);
    EXPECT_EQ(BetSpotCatalogue::numbers(51).front(), 19);
}

TEST(BetSpotCatalogue, RedAndBlackSplitOneTo36AndZeroIsGreen) {
    // The begin and end come from two calls, so numbers() must hand out the same stored list both
    // times. Sets are compared because the order of the red constants does not matter.
    std::set<int> red(BetSpotCatalogue::numbers(48).begin(), BetSpotCatalogue::numbers(48).end());
    EXPECT_EQ(red, std::set<int>(BetSpotCatalogue::kRedNumbers.begin(), BetSpotCatalogue::kRedNumbers.end()));
    // Two unequal bools mean that exactly one is true: no number is both colours and none from 1
    // to 36 is neither.
    for (int n = 1; n <= 36; ++n)
        EXPECT_NE(BetSpotCatalogue::isRed(n), BetSpotCatalogue::isBlack(n)) << n;
    EXPECT_FALSE(BetSpotCatalogue::isRed(0));
    EXPECT_FALSE(BetSpotCatalogue::isBlack(0));
    EXPECT_TRUE(BetSpotCatalogue::isBlack(17));
}

TEST(BetSpotCatalogue, TypeListsHoldTheirIndicesInOrderAndAgreeWithTypes) {
    // Generic, so that lists of different types and lengths can go through the same check.
    const auto check = [](const auto& list, BetType type, std::size_t count) {
        EXPECT_EQ(list.size(), count);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        for (int index : list)
            EXPECT_EQ(BetSpotCatalogue::type(index), type) << index;
    };
    check(BetSpotCatalogue::STRAIGHTS, BetType::Straight, 37);
    check(BetSpotCatalogue::SPLITS, BetType::Split, 60);
    check(BetSpotCatalogue::TRIOS, BetType::Trio, 14);
    check(BetSpotCatalogue::CORNERS, BetType::Corner, 23);
    check(BetSpotCatalogue::SIXES, BetType::SixNumber, 11);
    check(BetSpotCatalogue::DOZENS, BetType::Dozen, 3);
    check(BetSpotCatalogue::COLUMNS, BetType::Column, 3);
    // Splits 52 to 108 fill places 0 to 56, so the three splits with zero start at place 57 with
    // 154. In the same way trios 131 to 142 fill places 0 to 11 and 157 comes next.
    EXPECT_EQ(BetSpotCatalogue::SPLITS[56], 108);
    EXPECT_EQ(BetSpotCatalogue::SPLITS[57], 154);
    EXPECT_EQ(BetSpotCatalogue::TRIOS[12], 157);
    EXPECT_EQ(BetSpotCatalogue::CORNERS.back(), 159);
    // With the six single even-money spots and their six second spots, the lists name every spot once.
    std::set<int> all;
    const auto addAll = [&all](const auto& list) { all.insert(list.begin(), list.end()); };
    addAll(BetSpotCatalogue::STRAIGHTS);
    addAll(BetSpotCatalogue::SPLITS);
    addAll(BetSpotCatalogue::TRIOS);
    addAll(BetSpotCatalogue::CORNERS);
    addAll(BetSpotCatalogue::SIXES);
    addAll(BetSpotCatalogue::DOZENS);
    addAll(BetSpotCatalogue::COLUMNS);
    // 37 + 60 + 14 + 23 + 11 + 3 + 3 = 151, which the set reaches only if no index is in two
    // lists.
    EXPECT_EQ(all.size(), 151u);
    for (int single : {46, 47, 48, 49, 50, 51, 160, 161, 162, 163, 164, 165})
        all.insert(single);
    // A set runs in ascending order, so this also requires spotIndices to be sorted and without
    // gaps other than 3.
    EXPECT_EQ(std::vector<int>(all.begin(), all.end()), BetSpotCatalogue::spotIndices());
}

TEST(BetSpotCatalogue, BetTypeNamesAreTheLimitKeyWords) {
    EXPECT_EQ(betTypeName(BetType::SixNumber), "six_number");
    EXPECT_EQ(betTypeName(BetType::Trio), "trio");
    EXPECT_EQ(betTypeFromName("corner"), BetType::Corner);
    // The word for three numbers in a row is "trio"; a name outside the list gives no type.
    EXPECT_FALSE(betTypeFromName("street").has_value());
}

// Compares both directions for each number and spot, so a winner that is missing and one that is
// too many both fail.
TEST(BetSpotCatalogue, WinningSpotsOfANumberAreExactlyTheSpotsCoveringIt) {
    for (int n = 0; n <= 36; ++n) {
        for (int index : BetSpotCatalogue::spotIndices()) {
            const auto& covered = BetSpotCatalogue::numbers(index);
            const bool covers = std::find(covered.begin(), covered.end(), n) != covered.end();
            const auto& winners = BetSpotCatalogue::winningSpots(n);
            EXPECT_EQ(covers, std::find(winners.begin(), winners.end(), index) != winners.end()) << n << " " << index;
        }
    }
    // 0: straight, three splits, two trios, first four.
    EXPECT_EQ(BetSpotCatalogue::winningSpots(0), (std::vector<int>{2, 154, 155, 156, 157, 158, 159}));
    // Numbers off the wheel have no winning spots and must not index past the table.
    EXPECT_TRUE(BetSpotCatalogue::winningSpots(37).empty());
    EXPECT_TRUE(BetSpotCatalogue::winningSpots(-1).empty());
}

TEST(BetSpotCatalogue, WinnersTextAndStandardPayout) {
    EXPECT_EQ(BetSpotCatalogue::winnersText(109), "1,2,4,5");
    EXPECT_EQ(BetSpotCatalogue::winnersText(2), "0");
    // The payout is 36 divided by the count of numbers covered: index 20 is the straight on 17 and
    // gives 36, a split 18, a corner 9, a dozen 3. An index without a spot gives 0.
    EXPECT_EQ(BetSpotCatalogue::standardPayout(20), 36);
    EXPECT_EQ(BetSpotCatalogue::standardPayout(92), 18);
    EXPECT_EQ(BetSpotCatalogue::standardPayout(157), 12);
    EXPECT_EQ(BetSpotCatalogue::standardPayout(159), 9);
    EXPECT_EQ(BetSpotCatalogue::standardPayout(143), 6);
    EXPECT_EQ(BetSpotCatalogue::standardPayout(44), 3);
    EXPECT_EQ(BetSpotCatalogue::standardPayout(161), 2);
    EXPECT_EQ(BetSpotCatalogue::standardPayout(3), 0);
}

TEST(BetSpotHighlights, HasOneBsEntryPerSpotFrom40AndFortyRacetrackEntries) {
    EXPECT_EQ(BetSpotHighlights::size(), 166u);
    int bs = 0;
    int nb = 0;
    for (const auto& name : BetSpotHighlights::names()) {
        // Each bool adds 1 or 0. As 126 and 40 make up the full size of 166, no entry has another
        // prefix.
        bs += name.starts_with("BS");
        nb += name.starts_with("NB");
    }
    EXPECT_EQ(bs, 126);
    EXPECT_EQ(nb, 40);
    // Straights have no entry of their own, the lookup minds upper and lower case, and the
    // racetrack names end at NB39.
    EXPECT_EQ(BetSpotHighlights::find("BS8"), nullptr);
    EXPECT_EQ(BetSpotHighlights::find("BS2"), nullptr);
    EXPECT_EQ(BetSpotHighlights::find("BS3"), nullptr);
    EXPECT_EQ(BetSpotHighlights::find("bs44"), nullptr);
    EXPECT_EQ(BetSpotHighlights::find("NB40"), nullptr);
}

TEST(BetSpotHighlights, EveryBsEntryHasTheSizeOfItsSpot) {
    for (int index = 40; index <= 165; ++index) {
        const auto* entry = BetSpotHighlights::find("BS" + std::to_string(index));
        ASSERT_NE(entry, nullptr) << index;
        // An outside spot's entry starts with its own index, followed by the straights it covers;
        // an inside spot's entry has the straights alone. So BS44 has 1 + 12 entries and BS52 has
        // 2.
        const std::size_t own = BetSpotCatalogue::isOutside(index) ? 1 : 0;
        EXPECT_EQ(entry->size(), BetSpotCatalogue::numbers(index).size() + own) << index;
        if (own) {
            EXPECT_EQ(entry->front(), index);
        }
        // The spot's own index must come off first, since numbersOf accepts straights only.
        const std::vector<int> rest(entry->begin() + static_cast<long>(own), entry->end());
        EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end())) << index;
        EXPECT_EQ(numbersOf(rest), BetSpotCatalogue::numbers(index)) << index;
    }
}

TEST(BetSpotHighlights, ExamplesOfTheTable) {
    std::vector<int> bs44 = {44};
    // The second dozen, 13 to 24, lies on straight indices 16 to 27, because number n from 1 up
    // has index n + 3.
    for (int i = 16; i <= 27; ++i)
        bs44.push_back(i);
    EXPECT_EQ(*BetSpotHighlights::find("BS44"), bs44);
    EXPECT_EQ(*BetSpotHighlights::find("BS52"), (std::vector<int>{4, 5}));
    EXPECT_EQ(*BetSpotHighlights::find("BS159"), (std::vector<int>{2, 4, 5, 6}));
    EXPECT_EQ(*BetSpotHighlights::find("BS154"), (std::vector<int>{2, 4}));
    const auto& bs48 = *BetSpotHighlights::find("BS48");
    EXPECT_EQ(bs48.size(), 19u);
    EXPECT_EQ(bs48.front(), 48);
}

// The order of the numbers matters here, unlike in a plain test of coverage.
struct RacetrackCase {
    int area;
    std::vector<int> numbers;
};

class RacetrackRows : public testing::TestWithParam<RacetrackCase> {};

TEST_P(RacetrackRows, EntryListsTheNumbersInPlacementOrder) {
    const auto& c = GetParam();
    const auto* entry = BetSpotHighlights::find("NB" + std::to_string(c.area));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(numbersOf(*entry), c.numbers);
}

// Areas 0, 1 and 3 are sectors. The others carry the straight index of their middle number: area 2
// centres on 0, area 18 on 15 and area 39 on 36. Index 3 is no spot, which leaves it free for a
// sector.
INSTANTIATE_TEST_SUITE_P(
    Areas, RacetrackRows,
    testing::Values(RacetrackCase{0, {33, 16, 24, 5, 10, 23, 8, 30, 11, 36, 13, 27}},
                    RacetrackCase{1, {1, 20, 14, 31, 9, 6, 34, 17}}, RacetrackCase{2, {15, 32, 0, 26, 3}},
                    RacetrackCase{3, {22, 18, 29, 7, 28, 12, 35, 3, 26, 0, 32, 15, 19, 4, 21, 2, 25}},
                    RacetrackCase{4, {16, 33, 1, 20, 14}}, RacetrackCase{7, {2, 21, 4, 19, 15}},
                    RacetrackCase{18, {4, 19, 15, 32, 0}}, RacetrackCase{29, {35, 3, 26, 0, 32}},
                    RacetrackCase{39, {30, 11, 36, 13, 27}}));

// True when each number lies next to the one before it on the wheel, all in one direction.
bool followsWheel(const std::vector<int>& numbers, int step) {
    // Starts at the second number, so an empty list or a single number counts as following the
    // wheel.
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        const int from = *BetSpotCatalogue::wheelPosition(numbers[i - 1]);
        // Adding 37 keeps the sum from going negative: from position 0 with step -1 it gives 36,
        // the last pocket.
        if (*BetSpotCatalogue::wheelPosition(numbers[i]) != (from + step + 37) % 37)
            return false;
    }
    return true;
}

TEST(BetSpotHighlights, SingleNumberAreasAreTheNumberWithTwoWheelNeighboursOnEachSide) {
    const auto& wheel = BetSpotCatalogue::kWheelOrder;
    for (int number = 0; number <= 36; ++number) {
        const int area = *BetSpotCatalogue::straightIndex(number);
        const auto numbers = BetSpotHighlights::racetrackNumbers(area);
        ASSERT_EQ(numbers.size(), 5u);
        EXPECT_EQ(numbers[2], number);
        // An area may be listed in either direction: area 4 runs forward as 16, 33, 1, 20, 14,
        // while area 7 runs backward as 2, 21, 4, 19, 15.
        EXPECT_TRUE(followsWheel(numbers, 1) || followsWheel(numbers, -1)) << number;
        const int at = *BetSpotCatalogue::wheelPosition(number);
        std::set<int> expected;
        // The offsets wrap round the wheel's end: position 0 with offset -2 gives 35. Collecting
        // them in a set leaves the direction out of the comparison.
        for (int offset = -2; offset <= 2; ++offset)
            expected.insert(wheel[(at + offset + 37) % 37]);
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()), expected) << number;
    }
    // Entries of adjacent numbers on the wheel overlap in all but one number at each end.
    for (int at = 0; at < 37; ++at) {
        const auto a = BetSpotHighlights::racetrackNumbers(*BetSpotCatalogue::straightIndex(wheel[at]));
        // The modulo pairs the last pocket with the first, so the seam of the wheel is checked
        // too.
        const auto b = BetSpotHighlights::racetrackNumbers(*BetSpotCatalogue::straightIndex(wheel[(at + 1) % 37]));
        std::set<int> shared(a.begin(), a.end());
        int count = 0;
        for (int n : b)
            count += static_cast<int>(shared.count(n));
        // The racetrack table itself gives four (area 4 and area 23 share 33, 1, 20 and 14).
        EXPECT_EQ(count, 4) << wheel[at];
    }
    // 0 and 15 are two pockets apart with 32 between them, so each is at the edge of the other's
    // area.
    const auto zero = BetSpotHighlights::racetrackNumbers(2);
    const auto fifteen = BetSpotHighlights::racetrackNumbers(18);
    for (int n : {0, 15}) {
        EXPECT_NE(std::find(zero.begin(), zero.end(), n), zero.end());
        EXPECT_NE(std::find(fifteen.begin(), fifteen.end(), n), fifteen.end());
    }
    EXPECT_TRUE(BetSpotHighlights::racetrackNumbers(40).empty());
    EXPECT_TRUE(BetSpotHighlights::racetrackNumbers(-1).empty());
}

TEST(BetSpotHighlights, SectorsPartitionTheWheelAndFollowIt) {
    // A multiset keeps repeats, so a number in two sectors shows as a count of 2 and one in none
    // as 0. The sizes 12 + 8 + 17 give the 37 pockets.
    std::multiset<int> all;
    for (int area : {0, 1, 3}) {
        const auto numbers = BetSpotHighlights::racetrackNumbers(area);
        all.insert(numbers.begin(), numbers.end());
    }
    EXPECT_EQ(BetSpotHighlights::racetrackNumbers(0).size(), 12u);
    EXPECT_EQ(BetSpotHighlights::racetrackNumbers(1).size(), 8u);
    EXPECT_EQ(BetSpotHighlights::racetrackNumbers(3).size(), 17u);
    EXPECT_EQ(all.size(), 37u);
    for (int n = 0; n <= 36; ++n)
        EXPECT_EQ(all.count(n), 1u) << n;
    // Voisins du zéro is the arc from 22 to 25 through 0; tiers the arc from 27 to 33, read backwards.
    EXPECT_TRUE(followsWheel(BetSpotHighlights::racetrackNumbers(3), 1));
    // Area 1 follows neither direction throughout, since it joins two arcs: 1 to 9 forward, then a
    // jump to 6, 34, 17.
    EXPECT_TRUE(followsWheel(BetSpotHighlights::racetrackNumbers(0), -1));
}

struct CoverageCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<int> spots;
    std::size_t covered;
};

class CoverageCounts : public testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageCounts, CountsEachNumberOnce) {
    EXPECT_EQ(BetSpotHighlights::countCovered(GetParam().spots), GetParam().covered);
}

// Overlapping spots must not be added up: split 1-2 lies within the first dozen, so the count
// stays 12, and both red spots together give 18. Straight 17 is black and does add to red, giving
// 19. Indices without a spot add nothing.
INSTANTIATE_TEST_SUITE_P(Batches, CoverageCounts,
                         testing::Values(CoverageCase{"FirstDozenAndSplit1_2", {43, 52}, 12},
                                         CoverageCase{"RedAndBlack", {48, 49}, 36}, CoverageCase{"ZeroAlone", {2}, 1},
                                         CoverageCase{"Splits0_1And0_2", {154, 155}, 3},
                                         CoverageCase{"Straight17AndRed", {20, 48}, 19},
                                         CoverageCase{"RedAndSecondRed", {48, 161}, 18}, CoverageCase{"Nothing", {}, 0},
                                         CoverageCase{"NoSpot", {3, 166}, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BetSpotData, ReadsBetcodesAndSkipsThoseWithoutASpot) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<anything><session>online</session><sitting>true</sitting>
        <betcode id="109" payout="9" name="corner" winners="1,2,4,5"/>
        <betcode id="3" payout="1" name="none" winners="0"/>
        <betcode id="12x" payout="1" name="bad" winners="0"/>
        <betcode id="2" payout="36" name="zero" winners="0"/>
        <nested><betcode id="4" payout="36" winners="1"/></nested></anything>)"));
    // Of the five betcodes only 109 and 2 remain: 3 is no spot, "12x" is not a whole number, and 4
    // is a real spot but sits inside another element. The root's name plays no part.
    const auto data = BetSpotData::parse(doc);
    EXPECT_TRUE(data.active());
    ASSERT_EQ(data.betcodes.size(), 2u);
    EXPECT_EQ(data.betcodes[0].id, 109);
    EXPECT_EQ(data.betcodes[0].payout, 9);
    EXPECT_EQ(data.betcodes[0].name, "corner");
    EXPECT_EQ(data.find(3), nullptr);
    EXPECT_EQ(data.find(4), nullptr);
    // Asserted, not just expected, because the next lines dereference the pointer.
    ASSERT_NE(data.find(2), nullptr);
    EXPECT_TRUE(data.find(2)->winsOn(0));
    EXPECT_FALSE(data.find(2)->winsOn(10));
}

TEST(BetSpotData, WinnersMatchWholeNumbersOnly) {
    // The values are filled in by position (id, payout, name, winners), so reordering the fields
    // would change what this builds. The digits 1, 3 and 0 occur within "10,13" but are not
    // entries of it.
    BetSpotData::BetCode code{100, 18, "", "10,13"};
    EXPECT_TRUE(code.winsOn(10));
    EXPECT_TRUE(code.winsOn(13));
    EXPECT_FALSE(code.winsOn(1));
    EXPECT_FALSE(code.winsOn(3));
    EXPECT_FALSE(code.winsOn(0));
}

TEST(BetSpotData, SessionAndSittingMustBothBeSet) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r><session>offline</session><sitting>true</sitting></r>"));
    EXPECT_FALSE(BetSpotData::parse(doc).active());
    // Loading again replaces the document's earlier content, so each half tests one failing value
    // beside one good one.
    ASSERT_TRUE(doc.load_string("<r><session>online</session><sitting>false</sitting></r>"));
    EXPECT_FALSE(BetSpotData::parse(doc).active());
}

TEST(BetSpotData, StandardDocumentRoundTripsThroughXml) {
    const auto standard = BetSpotData::standard();
    // One betcode for each spot of the catalogue. The sizes are asserted before the loop because
    // it indexes both lists.
    ASSERT_EQ(standard.betcodes.size(), 163u);
    pugi::xml_document doc;
    standard.write(doc);
    const auto read = BetSpotData::parse(doc);
    ASSERT_EQ(read.betcodes.size(), 163u);
    // Holds only if writing also puts out the session and sitting values that parsing needs.
    EXPECT_TRUE(read.active());
    // Betcodes are matched by place, so writing and parsing must both keep their order.
    for (std::size_t i = 0; i < read.betcodes.size(); ++i) {
        EXPECT_EQ(read.betcodes[i].id, standard.betcodes[i].id);
        EXPECT_EQ(read.betcodes[i].payout, standard.betcodes[i].payout);
        EXPECT_EQ(read.betcodes[i].winners, standard.betcodes[i].winners);
    }
    EXPECT_EQ(read.find(109)->winners, "1,2,4,5");
    EXPECT_EQ(read.find(157)->payout, 12);
}

}  // namespace
}  // namespace roulette
