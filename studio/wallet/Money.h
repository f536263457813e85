#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace roulette::studio {

// An exact amount of money in units of 0.00001, the precision the client rounds to.
// Never binary floating point: sums, products by whole payouts and comparisons are exact.
class Money {
public:
    static constexpr std::int64_t kUnitsPerWhole = 100000;
    static constexpr int kDecimals = 5;
    // Amounts above this are refused when parsed, so a payout product can never overflow.
    static constexpr std::int64_t kMaxUnits = std::int64_t{1'000'000'000} * kUnitsPerWhole;

    constexpr Money() = default;
    [[nodiscard]] static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    [[nodiscard]] static constexpr Money whole(std::int64_t amount) { return Money(amount * kUnitsPerWhole); }

    // Reads a plain non-negative decimal ("5", "2.5", "0.30000", ".5"): digits, at most one
    // point, at most five decimals, no sign, exponent or blanks, at most kMaxUnits. Nothing
    // for any other text.
    [[nodiscard]] static std::optional<Money> parse(std::string_view text);

    // The shortest decimal text of the amount: "5", "2.5", "0.3", "-1.25".
    [[nodiscard]] std::string text() const;
    // The amount with exactly two decimals ("1000.00", "0.30"), cut below the cent.
    [[nodiscard]] std::string textWithCents() const;

    [[nodiscard]] constexpr std::int64_t units() const { return value; }
    [[nodiscard]] constexpr bool isZero() const { return value == 0; }

    constexpr Money operator+(Money other) const { return Money(value + other.value); }
    constexpr Money operator-(Money other) const { return Money(value - other.value); }
    constexpr Money operator*(std::int64_t factor) const { return Money(value * factor); }
    constexpr Money& operator+=(Money other) {
        value += other.value;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : value(units) {}
    std::int64_t value = 0;
};

}  // namespace roulette::studio
