/*
 * Formats amounts as money and chip labels, picks chip colours, and offers small text, number and
 * random helpers. Digits come from std::to_chars, so labels do not change with the locale. A
 * colour is found by taking an amount to its band in kBands, then using the same row of
 * kBandAdjustments, so the two tables must stay aligned. The random engine is the one piece of
 * state kept between calls; it has no lock, so threads sharing it must take turns.
 */
#include "utilities/Utils.h"

#include "utilities/Utf8.h"
#include "utilities/WheelColours.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace roulette {
namespace {

// Lower bound of each colour band and its band value, ascending.
constexpr std::array<std::pair<double, double>, 13> kBands = {{
    {0, 0.5},
    {0.9, 1},
    {2, 2},
    {5, 5},
    {10, 10},
    {25, 25},
    {50, 50},
    {100, 100},
    {500, 500},
    {1000, 1000},
    {5000, 5000},
    {10000, 10000},
    {50000, 50000},
}};

constexpr ColorAdjust kDisabledChip{15, 40, -100, 0};

// The adjustments of each band value, in the order of kBands.
constexpr std::array<ColorAdjust, 13> kBandAdjustments = {{
    {30, 40, 40, -170},
    {22, 50, 54, -140},
    {40, 50, 40, -157},
    {20, 50, 20, -14},
    {20, 60, 0, -98},
    {0, 40, 20, 50},
    {0, 40, 30, 100},
    {6, 40, 0, -180},
    {20, 40, 10, -27},
    {0, 40, 40, 152},
    {10, 54, 0, 0},
    {18, 44, 33, -152},
    {16, 29, 29, 167},
}};

// Any of these characters makes a text fail the address test.
constexpr std::u32string_view kForbiddenInEmail = U"*|,\":<>[]{}`';()&$#%";

// 400 characters hold any finite double in fixed form, the largest having 309 digits. Callers pass
// values already floored, so no rounding happens here.
std::string integerDigits(double wholeValue) {
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), wholeValue, std::chars_format::fixed, 0);
    return std::string(buffer.data(), result.ptr);
}

// The first group takes the one to three digits left over: "1234567" becomes "1,234,567". A sign
// would be counted as a digit, so callers pass digits alone.
std::string groupThousands(const std::string& digits) {
    std::string out;
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (std::size_t at = first; at < digits.size(); at += 3) {
        out += ',';
        out.append(digits, at, 3);
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::mt19937_64& randomEngine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

}  // namespace

std::string Utils::trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string Utils::replace(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search would be found at every position without moving `at`, and the loop would not
    // end.
    if (search.empty())
        return std::string(text);
    std::string out;
    std::size_t at = 0;
    while (true) {
        const auto found = text.find(search, at);
        if (found == std::string_view::npos)
            break;
        out.append(text.substr(at, found - at));
        out.append(replacement);
        at = found + search.size();
    }
    out.append(text.substr(at));
    return out;
}

std::string Utils::formatBalance(double amount, bool showCents) {
    if (!std::isfinite(amount) || amount == 0)
        return "0";
    if (amount < 0) {
        const std::string positive = formatBalance(-amount, showCents);
        return positive == "0" ? positive : "-" + positive;
    }
    // Works in whole cents, halves upward: 1234.5 becomes "123450", split into "1,234" and "50",
    // while 0.05 becomes "5" and takes the "0.0" branch.
    const std::string cents = integerDigits(std::floor(amount * 100 + 0.5));
    if (cents.size() == 1)
        return "0.0" + cents;
    if (cents.size() == 2)
        return "0." + cents;
    const std::string whole = groupThousands(cents.substr(0, cents.size() - 2));
    const std::string fraction = cents.substr(cents.size() - 2);
    // Amounts below 1 have returned by now, so they show their cents even when `showCents` is
    // false.
    if (fraction != "00" && showCents)
        return whole + "." + fraction;
    return whole;
}

CheckedText Utils::checkText(std::string_view text, std::size_t maxLength) {
    CheckedText checked{std::string(text), std::string(text), false};
    if (Utf8::length(text) > maxLength) {
        // The two dots count towards the limit: "abcde" with a limit of 4 gives "ab..". A limit
        // below 2 leaves just the dots.
        checked.text = std::string(Utf8::prefix(text, maxLength >= 2 ? maxLength - 2 : 0)) + "..";
        checked.cut = true;
    }
    return checked;
}

std::string Utils::formatChipText(double amount) {
    if (amount < 10)
        return shortestDecimal(floatCorrection(amount));
    const double whole = std::floor(amount);
    if (amount < 1000) {
        std::string label = integerDigits(whole);
        // From 10 up to 1000, an amount without a fraction has at most four characters once
        // divided by 100 (12 gives "0.12"). A longer text means a fraction was dropped: 12.5 gives
        // "0.125", so the label is "12+".
        if (shortestDecimal(amount / 100).size() > 4)
            label += '+';
        return label;
    }
    // The plus marks whatever is not an exact multiple of 1000, even when the label loses nothing:
    // 1500 reads "1.5k+", 2000 reads "2k".
    const bool exact = std::fmod(amount, 1000) == 0;
    return shortestDecimal(floatCorrection(whole / 1000)) + (exact ? "k" : "k+");
}

std::string Utils::formatChipStackText(double value) {
    if (value < 1000)
        return shortestDecimal(value);
    return shortestDecimal(value / 1000) + "k";
}

// Clears binary rounding noise before a label is made: 0.1 + 0.2 prints as 0.3 instead of
// 0.30000000000000004.
double Utils::floatCorrection(double x) {
    return std::floor(x * 100000 + 0.5) / 100000;
}

double Utils::getChipColor(double amount) {
    // Written as a negation so that not-a-number, which fails every comparison, is caught as well.
    if (!(amount >= 0))
        return 0;
    double band = 0;
    // The last bound reached wins, which relies on kBands being ascending: 30 passes 25 but not 50
    // and gets band 25.
    for (const auto& [from, value] : kBands) {
        if (amount >= from)
            band = value;
    }
    return band;
}

// -1 has to be tested first, because getChipColor() would turn it into band 0. Plain amounts work
// as well as band values, since both go through the band lookup; the equality test is exact
// because the band is copied from the same table.
ColorAdjust Utils::findChipMatrixColor(double value) {
    if (value == -1)
        return kDisabledChip;
    const double band = getChipColor(value);
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        if (kBands[i].second == band)
            return kBandAdjustments[i];
    }
    return kBandAdjustments[0];  // band 0 takes the row of 0.5
}

ColorMatrix Utils::adjustFilter(double value) {
    return findChipMatrixColor(value).matrix();
}

int Utils::randomNumber(int low, int high) {
    return randomNumber(low, high, randomFraction());
}

// Starting the sum with 1.0 makes it a double, so a wide range cannot overflow int. With 0 to 36,
// r = 0.999 gives floor(36.963) = 36; r = 1 would give 37, which is why 1 is excluded.
int Utils::randomNumber(int low, int high, double r) {
    return static_cast<int>(std::floor(r * (1.0 + high - low)) + low);
}

double Utils::randomFraction() {
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return uniform(randomEngine());
}

bool Utils::isEmail(std::string_view text) {
    // Decoded first so that the lengths and positions below count characters, not bytes.
    const std::u32string chars = Utf8::decode(text);
    if (chars.size() < 5)
        return false;
    if (chars.find_first_of(kForbiddenInEmail) != std::u32string::npos)
        return false;
    const auto at = chars.rfind(U'@');
    if (at == std::u32string::npos || at == 0 || at == chars.size() - 1)
        return false;
    const auto dot = chars.rfind(U'.');
    if (dot == std::u32string::npos || dot < 4 || dot == chars.size() - 1)
        return false;
    return at < dot;
}

std::string Utils::findRouletteBetspotColor(int number) {
    if (number == -1)
        return "C";
    if (WheelColours::isRed(number))
        return "RED";
    if (WheelColours::isBlack(number))
        return "BLACK";
    return "GREEN";
}

std::string Utils::shortestDecimal(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0";
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

double Utils::toNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return 0;
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading "+". A
    // second sign then fails the digit test below.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only plain decimal writing: no "inf", "nan" or hexadecimal.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double value = 0;
    const auto* end = text.data() + text.size();
    // Exponents are accepted, so "1e3" is 1000. Leftover characters, as in "12px", and values out
    // of range, as in "1e999", give not-a-number.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end)
        return std::numeric_limits<double>::quiet_NaN();
    return negative ? -value : value;
}

}  // namespace roulette
