#pragma once

#include <optional>
#include <string_view>

namespace roulette {

// The kind of a bet spot. Its name is the word that names the spot's limit keys in the
// table configuration ("straight" → "straight_bet_min") and the row of the limits panel.
enum class BetType { Straight, Split, Trio, Corner, SixNumber, Column, Dozen, Red, Black, Even, Odd, High, Low };

// "straight", "split", "trio", "corner", "six_number", "column", "dozen", "red", "black",
// "even", "odd", "high" or "low".
[[nodiscard]] std::string_view betTypeName(BetType type);
// The type named by `name`; nothing for any other text.
[[nodiscard]] std::optional<BetType> betTypeFromName(std::string_view name);

}  // namespace roulette
