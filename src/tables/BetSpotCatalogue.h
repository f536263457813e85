#pragma once

#include "tables/BetType.h"
#include "utilities/WheelColours.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace roulette {

// The indices of the inclusive ranges, in order; N must be their total length.
template <std::size_t N>
constexpr std::array<int, N> spotList(std::initializer_list<std::pair<int, int>> ranges) {
    std::array<int, N> out{};
    std::size_t i = 0;
    for (const auto& [from, to] : ranges) {
        for (int index = from; index <= to; ++index)
            out.at(i++) = index;
    }
    if (i != N)
        throw "spotList: wrong length";
    return out;
}

// The fixed bet spots of the European layout. Every spot has an index from 2 to 165 (3 is
// never a spot), which is also the server's bet code. Everything here is static data built
// once from the layout rules; the lists are sorted and never change.
class BetSpotCatalogue {
public:
    static constexpr int kFirstIndex = 2;
    static constexpr int kLastIndex = 165;
    static constexpr int kNoSpotIndex = 3;
    static constexpr int kSpotCount = 163;

    // Single even-money spots.
    static constexpr int LOW = 46;
    static constexpr int EVEN = 47;
    static constexpr int RED = 48;
    static constexpr int BLACK = 49;
    static constexpr int ODD = 50;
    static constexpr int HIGH = 51;
    // The second even-money spots belong to no type list.
    static constexpr int kSecondEven = 160;
    static constexpr int kSecondRed = 161;
    static constexpr int kSecondBlack = 162;
    static constexpr int kSecondOdd = 163;
    static constexpr int kSecondLow = 164;
    static constexpr int kSecondHigh = 165;

    // The type lists of the betting table, in their order.
    static constexpr std::array<int, 37> STRAIGHTS = spotList<37>({{2, 2}, {4, 39}});
    static constexpr std::array<int, 60> SPLITS = spotList<60>({{52, 108}, {154, 156}});
    static constexpr std::array<int, 14> TRIOS = spotList<14>({{131, 142}, {157, 158}});
    static constexpr std::array<int, 23> CORNERS = spotList<23>({{109, 130}, {159, 159}});
    static constexpr std::array<int, 11> SIXES = spotList<11>({{143, 153}});
    static constexpr std::array<int, 3> DOZENS = {43, 44, 45};
    static constexpr std::array<int, 3> COLUMNS = {40, 41, 42};

    [[nodiscard]] static bool isSpot(int index);
    // Every spot index in ascending order (2, 4, 5, ..., 165).
    [[nodiscard]] static const std::vector<int>& spotIndices();
    // The type of a spot; nothing for an index that is no spot.
    [[nodiscard]] static std::optional<BetType> type(int index);
    // The numbers 0 to 36 a spot wins on, ascending; empty for an index that is no spot.
    [[nodiscard]] static const std::vector<int>& numbers(int index);
    // Every spot that wins on `number`, ascending; empty for a number outside 0 to 36.
    [[nodiscard]] static const std::vector<int>& winningSpots(int number);
    // True when `index` is the spot of an outside bet (40 to 51 and 160 to 165).
    [[nodiscard]] static bool isOutside(int index);

    // The straight-up index of a number: 2 for 0, n + 3 otherwise; nothing outside 0 to 36.
    [[nodiscard]] static std::optional<int> straightIndex(int number);
    // The number of a straight-up index; nothing for any other index.
    [[nodiscard]] static std::optional<int> numberOfStraight(int index);

    // The `winners` text of the bet-spot data document: the numbers joined by "," ("1,2,4,5").
    [[nodiscard]] static std::string winnersText(int index);
    // The payout multiplier of a spot that pays fair odds less the zero: 36 / numbers covered
    // (36 for a straight-up, 2 for an even-money spot); 0 for an index that is no spot.
    [[nodiscard]] static double standardPayout(int index);
    // A short description of a spot ("Straight 17", "Split 1/2", "Red").
    [[nodiscard]] static std::string description(int index);

    // Colours of the numbers. 0 is neither red nor black.
    static constexpr std::array<int, 18> kRedNumbers = WheelColours::kRedNumbers;
    [[nodiscard]] static bool isRed(int number);
    [[nodiscard]] static bool isBlack(int number);
    // The numbers in wheel order, starting at 0 (26 lies next to 0).
    static constexpr std::array<int, 37> kWheelOrder = {0,  32, 15, 19, 4,  21, 2,  25, 17, 34, 6, 27, 13,
                                                        36, 11, 30, 8,  23, 10, 5,  24, 16, 33, 1, 20, 14,
                                                        31, 9,  22, 18, 29, 7,  28, 12, 35, 3,  26};
    // Position of a number in the wheel order; nothing outside 0 to 36.
    [[nodiscard]] static std::optional<int> wheelPosition(int number);
};

}  // namespace roulette
