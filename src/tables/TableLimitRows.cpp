/*
 * Holds the fixed data of the limits list and formats the amounts shown with it.
 */
#include "tables/TableLimitRows.h"

#include "utilities/Utf8.h"
#include "utilities/Utils.h"

namespace roulette {

// The order here is the order of the rows on screen, since the list is built by walking this
// array. An entry too few would still compile and leave a last row with null keys.
const std::array<TableLimitRow, TableLimitRows::kRowCount> TableLimitRows::ALL_LIMITS = {{
    {"straight", "straight_bet_min", "straight_bet_max", 35},
    {"split", "split_bet_min", "split_bet_max", 17},
    {"trio", "trio_bet_min", "trio_bet_max", 11},
    {"corner", "corner_bet_min", "corner_bet_max", 8},
    {"six_number", "six_number_bet_min", "six_number_bet_max", 5},
    {"column", "column_bet_min", "column_bet_max", 2},
    {"dozen", "dozen_bet_min", "dozen_bet_max", 2},
    {"red", "red_bet_min", "red_bet_max", 1},
    {"black", "black_bet_min", "black_bet_max", 1},
    {"even", "even_bet_min", "even_bet_max", 1},
    {"odd", "odd_bet_min", "odd_bet_max", 1},
    {"high", "high_bet_min", "high_bet_max", 1},
    {"low", "low_bet_min", "low_bet_max", 1},
}};

// Counts characters, not bytes: "€" takes three bytes in UTF-8 but has length 1. An empty code
// comes back empty.
std::string TableLimitRows::currencySign(const std::string& currencyCode) {
    return Utf8::length(currencyCode) <= 1 ? currencyCode : std::string();
}

std::string TableLimitRows::limitText(const std::string& sign, double amount) {
    return sign + " " + Utils::formatBalance(amount);
}

}  // namespace roulette
