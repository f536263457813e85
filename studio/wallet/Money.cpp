/*
 * Converts between decimal text and a whole count of 0.00001 units, using integers throughout.
 * parse() gathers the digits before and after the point separately and joins them into one count.
 * text() and textWithCents() split the count again by division and remainder, with the sign set
 * aside first so that both parts are non-negative.
 */
#include "wallet/Money.h"

#include <cstdlib>

namespace roulette::studio {

std::optional<Money> Money::parse(std::string_view text) {
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int decimals = 0;
    bool point = false;
    bool digits = false;
    for (char c : text) {
        if (c == '.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        digits = true;
        if (point) {
            if (++decimals > kDecimals)
                return std::nullopt;
            fraction = fraction * 10 + (c - '0');
        } else {
            whole = whole * 10 + (c - '0');
            // Checked after each digit, so neither the next step nor the product with
            // kUnitsPerWhole below can overflow, however long the text is.
            if (whole > kMaxUnits / kUnitsPerWhole)
                return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // "2.5" arrives here with fraction 5 and one decimal; four more tens make it 50000, for 250000
    // units in all.
    for (int i = decimals; i < kDecimals; ++i)
        fraction *= 10;
    const std::int64_t units = whole * kUnitsPerWhole + fraction;
    // "1000000000.00001" passes the check on the whole part and is refused only here.
    if (units > kMaxUnits)
        return std::nullopt;
    return Money(units);
}

std::string Money::text() const {
    const bool negative = value < 0;
    const std::int64_t magnitude = negative ? -value : value;
    std::string out;
    if (negative)
        out.push_back('-');
    out.append(std::to_string(magnitude / kUnitsPerWhole));
    const std::int64_t fraction = magnitude % kUnitsPerWhole;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // to_string drops leading zeros: 5000 units give "5000", padded to "05000" and then
        // trimmed to "05", so the text is 0.05.
        digits.insert(0, static_cast<std::size_t>(kDecimals) - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        out.push_back('.');
        out.append(digits);
    }
    return out;
}

std::string Money::textWithCents() const {
    const bool negative = value < 0;
    const std::int64_t magnitude = negative ? -value : value;
    const std::int64_t cents = (magnitude % kUnitsPerWhole) / (kUnitsPerWhole / 100);
    std::string out;
    if (negative)
        out.push_back('-');
    out.append(std::to_string(magnitude / kUnitsPerWhole));
    out.push_back('.');
    if (cents < 10)
        out.push_back('0');
    out.append(std::to_string(cents));
    return out;
}

}  // namespace roulette::studio
