#pragma once

#include <string>
#include <string_view>

namespace roulette {

// The texts of the information windows (table limits, game history) that a casino's language
// document may not have: the document's entry of the key when it has one, else the built-in
// English text, so that a document without them still reads. An unknown key gives the empty
// text.
class InfoPanelTexts {
public:
    InfoPanelTexts() = delete;

    [[nodiscard]] static std::string get(std::string_view key);
    // A payout as the player reads it, the winnings for a stake of one: "35 to 1".
    [[nodiscard]] static std::string payout(int toOne);
};

}  // namespace roulette
