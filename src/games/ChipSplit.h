#pragma once

#include <cstddef>
#include <vector>

namespace roulette {

// An amount made of chips of the selector's values, as a player would stack it: the largest
// chip that still fits, again and again. Whatever no chip fits is left over.
struct ChipSplit {
    // A stake of more chips than this is cut off there; the rest is left over.
    static constexpr std::size_t kMaxChips = 100;

    std::vector<double> chips;  // largest first
    double remainder = 0;

    // Values that are not above 0 are ignored. Amounts are compared after `floatCorrection`.
    [[nodiscard]] static ChipSplit of(double amount, const std::vector<double>& values);
};

}  // namespace roulette
