/*
 * Looks a text up by key with textOrBuiltIn over a small English table; payout() takes its
 * sentence through get() too, then fills in the number.
 */
#include "tables/InfoPanelTexts.h"

#include "ui/BuiltInText.h"
#include "utilities/Utils.h"

#include <array>
#include <utility>

namespace roulette {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kEnglish = {{
    {"payoutratio", "#payout# to 1"},
    {"historygame", "Game No."},
    {"historypayout", "Payout"},
    {"historycancelled", "Cancelled"},
}};

}  // namespace

std::string InfoPanelTexts::get(std::string_view key) {
    return textOrBuiltIn(key, kEnglish);
}

// With toOne 17 the built-in text reads "17 to 1".
std::string InfoPanelTexts::payout(int toOne) {
    return Utils::replace(get("payoutratio"), "#payout#", std::to_string(toOne));
}

}  // namespace roulette
