#pragma once

#include <string>
#include <vector>

namespace roulette {

// The bet batch of a place-bets request, made from the stakes of one table: one
// "&index=stake" pair per spot whose stake reaches its minimum, in ascending index order, the
// stake after `floatCorrection` as the shortest decimal text, then "&noOfBets=" and how many
// different numbers 0 to 36 those spots cover. Spots with a stake below their minimum are
// rejected; spots without a stake take no part.
class BetBatch {
public:
    struct Entry {
        int index = 0;
        double stake = 0;
        double minimum = 0;
    };
    struct Result {
        std::string text;
        std::vector<int> accepted;  // ascending
        std::vector<int> rejected;  // ascending; the caller empties these spots
    };

    BetBatch() = delete;

    [[nodiscard]] static Result build(std::vector<Entry> entries);
    // How many different numbers the spots cover together (the coverage table's count).
    [[nodiscard]] static int coveredNumbers(const std::vector<int>& accepted);
};

}  // namespace roulette
