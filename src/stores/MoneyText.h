#pragma once

#include <string>
#include <string_view>

namespace roulette {

// Money as the player's readouts show it: the table's currency symbol, then the amount with
// its thousands grouped ("€1,250.50"). The table state's "currency_code" is a symbol when it is
// at most one character; a longer code ("EUR") is shown by no symbol at all.
struct MoneyText {
    [[nodiscard]] static std::string of(double amount);
    [[nodiscard]] static std::string currencySymbol(std::string_view currencyCode);
};

}  // namespace roulette
