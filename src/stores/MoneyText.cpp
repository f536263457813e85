/*
 * Puts the table's currency symbol in front of the formatted amount.
 */
#include "stores/MoneyText.h"

#include "stores/State.h"
#include "utilities/Utf8.h"
#include "utilities/Utils.h"

namespace roulette {

std::string MoneyText::of(double amount) {
    return currencySymbol(State::getInstance().getProperty("currency_code")) + Utils::formatBalance(amount);
}

std::string MoneyText::currencySymbol(std::string_view currencyCode) {
    // Counts characters, not bytes: "€" takes three UTF-8 bytes yet passes, "EUR" gives empty
    // text.
    return Utf8::length(currencyCode) <= 1 ? std::string(currencyCode) : std::string();
}

}  // namespace roulette
