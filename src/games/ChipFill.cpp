/*
 * Turns the amount and the chip values into whole units, then walks once through the chips from
 * the largest down. The caller asks `next` and answers with `taken` or `refused` until it returns
 * nothing; the index only moves forward.
 */
#include "games/ChipFill.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace roulette {
namespace {

constexpr double kUnitsPerAmount = 100000;

long long units(double amount) {
    return std::llround(amount * kUnitsPerAmount);
}

}  // namespace

ChipFill::ChipFill(double amount, const std::vector<double>& values) {
    for (double value : values) {
        if (value > 0 && std::isfinite(value))
            chips.push_back(units(value));
    }
    std::sort(chips.begin(), chips.end(), std::greater<>());
    left = std::isfinite(amount) && amount > 0 ? units(amount) : 0;
    skipTooLarge();
}

void ChipFill::skipTooLarge() {
    while (at < chips.size() && chips[at] > left)
        ++at;
}

std::optional<double> ChipFill::next() const {
    if (at >= chips.size() || placed >= kMaxChips)
        return std::nullopt;
    return static_cast<double>(chips[at]) / kUnitsPerAmount;
}

void ChipFill::taken() {
    if (!next())
        return;
    // The index stays while the same chip still fits: 12 with chips 5 and 2 gives 5, 5, 2.
    left -= chips[at];
    ++placed;
    skipTooLarge();
}

void ChipFill::refused() {
    if (!next())
        return;
    ++at;
    skipTooLarge();
}

double ChipFill::remainder() const {
    return static_cast<double>(left) / kUnitsPerAmount;
}

}  // namespace roulette
