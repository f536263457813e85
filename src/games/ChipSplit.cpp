/*
 * Splits an amount in one pass over the chip values, largest first, taking each as often as it
 * fits, and returns the chips with what is left. For 7.5 and chips of 1, 5 and 2 that is 5, 2 and
 * a remainder of 0.5.
 */
#include "games/ChipSplit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace roulette {
namespace {

// Amounts in whole units of 0.00001, the precision of `floatCorrection`, so that the split
// never gathers rounding errors.
constexpr double kUnitsPerAmount = 100000;

long long units(double amount) {
    return std::llround(amount * kUnitsPerAmount);
}

}  // namespace

ChipSplit ChipSplit::of(double amount, const std::vector<double>& values) {
    std::vector<long long> chipUnits;
    for (double value : values) {
        if (value > 0 && std::isfinite(value))
            chipUnits.push_back(units(value));
    }
    std::sort(chipUnits.begin(), chipUnits.end(), std::greater<>());
    ChipSplit split;
    long long left = std::isfinite(amount) && amount > 0 ? units(amount) : 0;
    for (long long chip : chipUnits) {
        // A tiny value such as 0.000001 rounds to 0 units; it would always fit and never lower
        // `left`.
        while (chip > 0 && chip <= left && split.chips.size() < kMaxChips) {
            split.chips.push_back(static_cast<double>(chip) / kUnitsPerAmount);
            left -= chip;
        }
    }
    split.remainder = static_cast<double>(left) / kUnitsPerAmount;
    return split;
}

}  // namespace roulette
