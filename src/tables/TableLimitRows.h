#pragma once

#include <array>
#include <string>

namespace roulette {

// The rows of the table limits list: each bet type with its language key, the table
// configuration keys of its minimum and maximum and the payout the list shows. The payouts
// are for display only; winnings come from the bet-spot data.
struct TableLimitRow {
    const char* betType;  // language key
    const char* minKey;
    const char* maxKey;
    int payout;
};

class TableLimitRows {
public:
    static constexpr int kRowCount = 13;
    static const std::array<TableLimitRow, kRowCount> ALL_LIMITS;

    // The sign put before the panel's amounts: the currency code when it is one character
    // (a currency sign such as "€"), otherwise nothing (a three-letter code is not shown).
    [[nodiscard]] static std::string currencySign(const std::string& currencyCode);
    // The sign, a blank and the formatted amount: "€ 5,000", " 0.50".
    [[nodiscard]] static std::string limitText(const std::string& sign, double amount);
};

}  // namespace roulette
