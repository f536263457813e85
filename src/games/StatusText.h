#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace roulette {

// The texts of the status panel, built from the language store (and, for the amount won, the
// state document's currency). No drawing and no state of its own.
class StatusText {
public:
    StatusText() = delete;

    // The language key of the message for a game state code; none for RESULT and every code
    // without a message of its own (the message then stays as it was).
    [[nodiscard]] static std::optional<std::string> languageKey(int state);
    // True for the codes whose message also stops the countdown (BETS_REJECTED, CANCELLED).
    [[nodiscard]] static bool stopsCountdown(int state);
    // "17 BLACK": the leading number of the result text, a space and the language text of its
    // roulette colour, in upper case. None when the text does not start with a digit.
    [[nodiscard]] static std::optional<std::string> resultText(std::string_view result);
    // The language text "youwon" with every "#winnings#" replaced by a space, the currency
    // symbol and the amount in the balance format.
    [[nodiscard]] static std::string winningText(double amount);
    // What a game paid back that is no more than its stake: the language text "youreturn"
    // ("RETURN: #winnings#" where the language has none) with the amount put in as above. A
    // return is not a win, so it is never told as one.
    [[nodiscard]] static std::string returnText(double amount);
    // The banner's titles: "youwon" and the return's text without the amount and its colon
    // ("YOU WIN", "RETURN"), and the amount alone with its currency symbol ("€1,250.50").
    [[nodiscard]] static std::string winTitle();
    [[nodiscard]] static std::string returnTitle();
    [[nodiscard]] static std::string amountText(double amount);
    // The same two texts to be spoken: in lower case, and the amount without currency or
    // thousands separators ("17 black", "you win: 1800.50"). None for a result without a
    // leading digit, as above.
    [[nodiscard]] static std::optional<std::string> spokenResultText(std::string_view result);
    [[nodiscard]] static std::string spokenWinningText(double amount);
};

}  // namespace roulette
