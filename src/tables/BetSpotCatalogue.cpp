/*
 * Lays out the bet spots by arithmetic and answers questions about them from that layout. The
 * first lookup builds one shared table: spots are placed by index, then a final pass derives the
 * ascending index list and, for the numbers 0 to 36, the spots that win on them. Lookups of a
 * spot's data go through a range-checked accessor that gives a null pointer for an index without a
 * spot, which callers map to an empty value. Conversions between straight-up index and number,
 * colours and wheel positions need no table.
 */
#include "tables/BetSpotCatalogue.h"

#include <algorithm>
#include <cmath>

namespace roulette {
namespace {

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

struct Spot {
    bool exists = false;
    BetType type = BetType::Straight;
    std::vector<int> numbers;
    std::string description;
};

// Built once from the layout rules: row r holds 3r+1, 3r+2, 3r+3.
struct Tables {
    // Addressed directly by spot index, hence the extra slot; 0, 1 and 3 stay unfilled with exists
    // false.
    std::array<Spot, BetSpotCatalogue::kLastIndex + 1> spots;
    std::vector<int> indices;
    std::array<std::vector<int>, 37> winners;

    // Sorting here lets the rules list numbers in any order, while numbers() stays ascending and
    // CalledBets::splitIndex can compare whole lists. The index is not checked, and a second add
    // for one index replaces the first.
    void add(int index, BetType type, std::vector<int> numbers, std::string description) {
        std::sort(numbers.begin(), numbers.end());
        spots[index] = Spot{true, type, std::move(numbers), std::move(description)};
    }

    Tables() {
        const auto num = [](int n) { return std::to_string(n); };
        add(2, BetType::Straight, {0}, "Straight 0");
        // Straight-ups sit three above their number, so 1 is index 4 and 36 is index 39;
        // straightIndex and numberOfStraight repeat this rule and must change with it.
        for (int n = 1; n <= 36; ++n)
            add(n + 3, BetType::Straight, {n}, "Straight " + num(n));
        // Column c takes every third number from c + 1: c = 0 gives 1, 4, ..., 34 at index 40.
        for (int c = 0; c < 3; ++c) {
            std::vector<int> column;
            for (int r = 0; r < 12; ++r)
                column.push_back(3 * r + c + 1);
            add(40 + c, BetType::Column, column, "Column " + num(c + 1));
        }
        for (int d = 0; d < 3; ++d)
            add(43 + d, BetType::Dozen, range(12 * d + 1, 12 * d + 12), "Dozen " + num(d + 1));
        std::vector<int> low = range(1, 18);
        std::vector<int> high = range(19, 36);
        std::vector<int> even;
        std::vector<int> odd;
        std::vector<int> red;
        std::vector<int> black;
        // isRed does not itself go through tables(). A lookup that did, such as numbers(), must
        // not be called from this constructor, because it would re-enter the initialisation of the
        // static instance.
        for (int n = 1; n <= 36; ++n) {
            (n % 2 == 0 ? even : odd).push_back(n);
            (BetSpotCatalogue::isRed(n) ? red : black).push_back(n);
        }
        add(46, BetType::Low, low, "Low");
        add(47, BetType::Even, even, "Even");
        add(48, BetType::Red, red, "Red");
        add(49, BetType::Black, black, "Black");
        add(50, BetType::Odd, odd, "Odd");
        add(51, BetType::High, high, "High");
        // Neighbours within a row, two splits per row: r = 0 fills 52 (1/2) and 53 (2/3), r = 11
        // ends at 75 (35/36).
        for (int r = 0; r < 12; ++r) {
            add(52 + 2 * r, BetType::Split, {3 * r + 1, 3 * r + 2}, "Split " + num(3 * r + 1) + "/" + num(3 * r + 2));
            add(53 + 2 * r, BetType::Split, {3 * r + 2, 3 * r + 3}, "Split " + num(3 * r + 2) + "/" + num(3 * r + 3));
        }
        // Neighbours across rows differ by 3; j stops at 32 because 33/36 (index 108) is the last
        // such pair.
        for (int j = 0; j <= 32; ++j)
            add(76 + j, BetType::Split, {j + 1, j + 4}, "Split " + num(j + 1) + "/" + num(j + 4));
        for (int r = 0; r <= 10; ++r) {
            // The first number of the lower of two adjoining rows, so r stops at 10: a = 31 gives
            // 31/35 at index 129 and 32/36 at 130.
            const int a = 3 * r + 1;
            add(109 + 2 * r, BetType::Corner, {a, a + 1, a + 3, a + 4}, "Corner " + num(a) + "/" + num(a + 4));
            add(110 + 2 * r, BetType::Corner, {a + 1, a + 2, a + 4, a + 5}, "Corner " + num(a + 1) + "/" + num(a + 5));
        }
        for (int r = 0; r < 12; ++r)
            add(131 + r, BetType::Trio, range(3 * r + 1, 3 * r + 3), "Street " + num(3 * r + 1));
        for (int r = 0; r <= 10; ++r) {
            add(143 + r, BetType::SixNumber, range(3 * r + 1, 3 * r + 6),
                "Six line " + num(3 * r + 1) + "/" + num(3 * r + 6));
        }
        add(154, BetType::Split, {0, 1}, "Split 0/1");
        add(155, BetType::Split, {0, 2}, "Split 0/2");
        add(156, BetType::Split, {0, 3}, "Split 0/3");
        add(157, BetType::Trio, {0, 1, 2}, "Trio 0/1/2");
        add(158, BetType::Trio, {0, 2, 3}, "Trio 0/2/3");
        add(159, BetType::Corner, {0, 1, 2, 3}, "First four");
        // The second even-money spots cover the same numbers as 46 to 51 but in another order: Low
        // comes after Odd here.
        add(160, BetType::Even, even, "Even");
        add(161, BetType::Red, red, "Red");
        add(162, BetType::Black, black, "Black");
        add(163, BetType::Odd, odd, "Odd");
        add(164, BetType::Low, low, "Low");
        add(165, BetType::High, high, "High");

        // Runs after the last add and in index order, which makes indices and the winners lists
        // ascending without sorting. winners[0] becomes 2, 154, 155, ..., 159.
        for (int i = BetSpotCatalogue::kFirstIndex; i <= BetSpotCatalogue::kLastIndex; ++i) {
            if (!spots[i].exists)
                continue;
            indices.push_back(i);
            for (int n : spots[i].numbers)
                winners[n].push_back(i);
        }
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

// The range test must come before the array access. Index 3 passes it but has no spot, so exists
// decides.
const Spot* spotAt(int index) {
    if (index < BetSpotCatalogue::kFirstIndex || index > BetSpotCatalogue::kLastIndex)
        return nullptr;
    const Spot& spot = tables().spots[index];
    return spot.exists ? &spot : nullptr;
}

// A lasting empty list, so that functions returning a reference have something to refer to when
// there is no spot.
const std::vector<int> kNone;

}  // namespace

bool BetSpotCatalogue::isSpot(int index) {
    return spotAt(index) != nullptr;
}

const std::vector<int>& BetSpotCatalogue::spotIndices() {
    return tables().indices;
}

std::optional<BetType> BetSpotCatalogue::type(int index) {
    const Spot* spot = spotAt(index);
    if (spot == nullptr)
        return std::nullopt;
    return spot->type;
}

const std::vector<int>& BetSpotCatalogue::numbers(int index) {
    const Spot* spot = spotAt(index);
    return spot == nullptr ? kNone : spot->numbers;
}

const std::vector<int>& BetSpotCatalogue::winningSpots(int number) {
    if (number < 0 || number > 36)
        return kNone;
    return tables().winners[number];
}

bool BetSpotCatalogue::isOutside(int index) {
    return (index >= 40 && index <= 51) || (index >= 160 && index <= 165);
}

std::optional<int> BetSpotCatalogue::straightIndex(int number) {
    if (number < 0 || number > 36)
        return std::nullopt;
    return number == 0 ? 2 : number + 3;
}

std::optional<int> BetSpotCatalogue::numberOfStraight(int index) {
    if (index == 2)
        return 0;
    if (index >= 4 && index <= 39)
        return index - 3;
    return std::nullopt;
}

std::string BetSpotCatalogue::winnersText(int index) {
    std::string text;
    for (int n : numbers(index)) {
        if (!text.empty())
            text += ',';
        text += std::to_string(n);
    }
    return text;
}

double BetSpotCatalogue::standardPayout(int index) {
    const auto& covered = numbers(index);
    // An empty list means an index without a spot and would divide by zero; a dozen covers 12
    // numbers and gives 3.
    return covered.empty() ? 0.0 : 36.0 / static_cast<double>(covered.size());
}

std::string BetSpotCatalogue::description(int index) {
    const Spot* spot = spotAt(index);
    return spot == nullptr ? std::string() : spot->description;
}

bool BetSpotCatalogue::isRed(int number) {
    return WheelColours::isRed(number);
}

bool BetSpotCatalogue::isBlack(int number) {
    return WheelColours::isBlack(number);
}

std::optional<int> BetSpotCatalogue::wheelPosition(int number) {
    const auto it = std::find(kWheelOrder.begin(), kWheelOrder.end(), number);
    if (it == kWheelOrder.end())
        return std::nullopt;
    // Counted from 0 at the zero, so 32 gives 1 and 26 gives 36.
    return static_cast<int>(it - kWheelOrder.begin());
}

}  // namespace roulette
