/*
 * Turns request pairs into a map of stakes and answers questions about that map: does it fit the
 * table's rules, what does it cost, what does it win on a number. Text from a request and text
 * read back from storage both go through parse(), so one set of checks guards the map. Because the
 * map is ordered by spot index, canonical() and the first problem found by check() don't depend on
 * the order of the pairs.
 */
#include "wallet/BetBatch.h"

#include "tables/BetSpotCatalogue.h"

#include <cmath>

namespace roulette::studio {

namespace {

// At most three digits are read, so the value stays at or below 999 and can't overflow.
std::optional<int> spotIndex(const std::string& key) {
    if (key.empty() || key.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Refusing a leading zero leaves one spelling per spot: "0" passes, "05" does not.
    if (key.size() > 1 && key.front() == '0')
        return std::nullopt;
    if (!BetSpotCatalogue::isSpot(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<BetBatch> BetBatch::parse(const std::vector<std::pair<std::string, std::string>>& pairs) {
    BetBatch batch;
    for (const auto& [key, value] : pairs) {
        if (key == "noOfBets")
            continue;
        const auto index = spotIndex(key);
        const auto amount = Money::parse(value);
        if (!index || !amount || amount->isZero())
            return std::nullopt;
        // emplace() doesn't overwrite, so a repeated spot refuses the whole batch.
        if (!batch.spots.emplace(*index, *amount).second)
            return std::nullopt;
    }
    if (batch.spots.empty())
        return std::nullopt;
    return batch;
}

BetBatch::Problem BetBatch::check(const TableRules& rules) const {
    for (const auto& [index, amount] : spots) {
        const auto type = BetSpotCatalogue::type(index);
        if (!type)
            return Problem::BelowMinimum;
        const TableRules::Limit limit = rules.limit(*type);
        if (amount < limit.min)
            return Problem::BelowMinimum;
        if (amount > limit.max) {
            return TableRules::isInside(*type) ? Problem::OverInsideMaximum : Problem::OverOutsideMaximum;
        }
    }
    if (total() > rules.tableMax)
        return Problem::OverTableMaximum;
    return Problem::None;
}

Money BetBatch::total() const {
    Money sum;
    for (const auto& [index, amount] : spots)
        sum += amount;
    return sum;
}

Money BetBatch::winnings(int number) const {
    Money sum;
    for (const auto& [index, amount] : spots) {
        for (int covered : BetSpotCatalogue::numbers(index)) {
            if (covered == number) {
                // A straight-up stake of 5 adds 5 × 36 = 180.
                sum += amount * payout(index);
                break;
            }
        }
    }
    return sum;
}

std::string BetBatch::canonical() const {
    std::string out;
    for (const auto& [index, amount] : spots) {
        if (!out.empty())
            out += "&";
        out += std::to_string(index) + "=" + amount.text();
    }
    return out;
}

std::optional<BetBatch> BetBatch::fromCanonical(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    // With <=, empty text or a trailing "&" yields an empty last pair, which has no "=" and is
    // refused. For "20=5&48=10" start goes 0, 5, 11 and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos)
            return std::nullopt;
        pairs.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
        start = end + 1;
    }
    return parse(pairs);
}

int BetBatch::payout(int index) {
    return static_cast<int>(std::lround(BetSpotCatalogue::standardPayout(index)));
}

}  // namespace roulette::studio
