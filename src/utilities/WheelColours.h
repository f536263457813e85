#pragma once

#include <algorithm>
#include <array>

namespace roulette {

// The colours of a European wheel's pockets: eighteen red numbers, eighteen black, 0 green.
// The catalogue and the formatting utilities both read them from here.
struct WheelColours {
    static constexpr std::array<int, 18> kRedNumbers = {1,  3,  5,  7,  9,  12, 14, 16, 18,
                                                        19, 21, 23, 25, 27, 30, 32, 34, 36};

    [[nodiscard]] static constexpr bool isRed(int number) {
        return std::find(kRedNumbers.begin(), kRedNumbers.end(), number) != kRedNumbers.end();
    }
    [[nodiscard]] static constexpr bool isBlack(int number) { return number >= 1 && number <= 36 && !isRed(number); }
};

}  // namespace roulette
