#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace roulette {

// Fills an amount with chips of the selector's values as a player would stack them: the
// largest chip that still fits, again and again; when the table refuses a chip, the next
// smaller value is tried for what is left, so whatever fits of the amount gets placed.
// Amounts are kept in whole units of 0.00001 (the precision of `floatCorrection`), so the
// fill never gathers rounding errors.
class ChipFill {
public:
    // A stake of more chips than this stops there; the rest is left over.
    static constexpr std::size_t kMaxChips = 100;

    // Values that are not above 0 are ignored.
    ChipFill(double amount, const std::vector<double>& values);

    // The chip to try now; nothing when no chip fits what is left (or the chip count is reached).
    [[nodiscard]] std::optional<double> next() const;
    // The chip of `next` was placed.
    void taken();
    // The chip of `next` was refused: only smaller values are tried from now on.
    void refused();
    // What has not been placed.
    [[nodiscard]] double remainder() const;

private:
    void skipTooLarge();

    std::vector<long long> chips;  // largest first
    std::size_t at = 0;
    long long left = 0;
    std::size_t placed = 0;
};

}  // namespace roulette
