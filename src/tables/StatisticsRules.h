#pragma once

#include "tables/BetSpotCatalogue.h"

#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace roulette {

// The parts of the table whose share of the results the statistics show. Each is named by
// the catalogue's bet spot whose numbers make it up (0 only for Zero), so 0 belongs to Zero
// alone.
enum class Share {
    Red = BetSpotCatalogue::RED,
    Black = BetSpotCatalogue::BLACK,
    Zero = BetSpotCatalogue::STRAIGHTS[0],
    Odd = BetSpotCatalogue::ODD,
    Even = BetSpotCatalogue::EVEN,
    Low = BetSpotCatalogue::LOW,    // 1-18
    High = BetSpotCatalogue::HIGH,  // 19-36
    FirstDozen = BetSpotCatalogue::DOZENS[0],
    SecondDozen = BetSpotCatalogue::DOZENS[1],
    ThirdDozen = BetSpotCatalogue::DOZENS[2],
    FirstColumn = BetSpotCatalogue::COLUMNS[0],  // 1, 4, ..., 34
    SecondColumn = BetSpotCatalogue::COLUMNS[1],
    ThirdColumn = BetSpotCatalogue::COLUMNS[2],
};

// A number and how often it came in the window.
struct NumberCount {
    int number = 0;
    int count = 0;
    friend bool operator==(const NumberCount&, const NumberCount&) = default;
};

// A share as a count of results and a percentage of every result in the window.
struct ShareCount {
    int count = 0;
    double percent = 0;  // 0 to 100; 0 while the window is empty
};

// Statistics of the last `window` results of a table: hot and cold numbers, the results since
// each number last came, and the shares of the table's parts. Built from results newest first;
// add() folds in each new result as the newest and drops the oldest beyond the window. Only
// the numbers 0 to 36 are results: any other value (a cancelled game's -1) is left out.
//
// Every share is a share of all results in the window, zero included, so each pair or trio
// makes 100 % together with Zero: red + black + zero, odd + even + zero, low + high + zero,
// the three dozens + zero and the three columns + zero.
class StatisticsRules {
public:
    static constexpr int kShortWindow = 100;
    static constexpr int kLongWindow = 500;
    static constexpr std::size_t kListed = 5;

    // `window` is the most results kept; below 1 it counts as 1. Of `newestFirst` the first
    // `window` results are kept.
    StatisticsRules(const std::vector<int>& newestFirst, int window);

    // Folds in `number` as the newest result; false (nothing changes) when it is not 0 to 36.
    bool add(int number);

    [[nodiscard]] int window() const { return limit; }
    // The results in the window, at most window().
    [[nodiscard]] int size() const { return static_cast<int>(results.size()); }
    // The results in the window, newest first.
    [[nodiscard]] const std::deque<int>& newestFirst() const { return results; }

    // How often `number` came in the window; 0 for a number outside 0 to 36.
    [[nodiscard]] int count(int number) const;
    // The five numbers that came most often, most first, a tie ordered by number ascending.
    // Only numbers that came are listed, so the list is shorter while fewer than five did.
    [[nodiscard]] std::vector<NumberCount> hottest() const;
    // The five numbers that came least often, least first, a tie ordered by number ascending;
    // numbers that never came in the window lead with count 0.
    [[nodiscard]] std::vector<NumberCount> coldest() const;
    // How many results came after the newest `number`: 0 when it is the newest result;
    // nothing when it did not come in the window (or is not 0 to 36).
    [[nodiscard]] std::optional<int> resultsSince(int number) const;

    [[nodiscard]] ShareCount share(Share part) const;

private:
    void push(int number);

    int limit = 1;
    std::deque<int> results;  // newest first
    std::array<int, 37> counts{};
    // Position of each number's newest result, counted over every result pushed so far; a
    // number's entry is current only while its count is above 0.
    std::array<long long, 37> lastSeen{};
    long long pushed = 0;
};

}  // namespace roulette
