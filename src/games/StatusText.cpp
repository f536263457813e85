/*
 * Turns state codes, result texts and amounts into wording by picking a language entry and filling
 * its "#winnings#" mark. A state code yields only a key, while the other methods read the language
 * store on every call, so a changed entry shows the next time. The written forms are the base: the
 * spoken result is the written one in lower case, and the titles are cut from the same entries as
 * the full texts.
 */
#include "games/StatusText.h"

#include "games/GameState.h"
#include "stores/MoneyText.h"
#include "ui/Language.h"
#include "utilities/Utils.h"

#include <cctype>

namespace roulette {

namespace {

// Both the return text and its title start from here, so the fallback applies to the two alike.
std::string returnTemplate() {
    const std::string given = Language::getInstance().getProperty("youreturn");
    return given.empty() ? std::string("RETURN: #winnings#") : given;
}

// The amount after a space, as the texts put it. Appended rather than added to a literal,
// which gcc 12 at -O3 warns of wrongly (-Wrestrict).
std::string spaced(const std::string& amount) {
    std::string text(1, ' ');
    text += amount;
    return text;
}

// A text with its amount taken out, and the colon and blanks that led to it.
std::string titleOf(const std::string& withAmount) {
    // "RETURN: #winnings#" is trimmed to "RETURN:", and the loop then drops the colon. The
    // emptiness test comes first because back() on an empty string is undefined.
    std::string title = Utils::trim(Utils::replace(withAmount, "#winnings#", ""));
    while (!title.empty() && (title.back() == ':' || title.back() == ' ')) {
        title.pop_back();
    }
    return title;
}

std::string upper(std::string text) {
    for (char& c : text) {
        // The cast keeps bytes above 127 from reaching toupper as negative values, for which it is
        // undefined.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

std::optional<std::string> StatusText::languageKey(int state) {
    switch (state) {
        case GameState::BETS_OPEN:
            return "placebets";
        case GameState::BETS_CLOSING:
            return "betsclosinggeneric";
        case GameState::BETS_CLOSED:
        case GameState::SENDING_BETS:
            return "nomorebets";
        case GameState::BETS_ACCEPTED:
            return "betsaccepted";
        case GameState::NOT_ALL_BETS_ACCEPTED:
            return "notallbetsaccepted";
        case GameState::BETS_REJECTED:
            return "betsrejected";
        case GameState::CANCELLED:
            return "gamecancelled";
        case GameState::GAME_OVER:
            return "gameover";
        default:
            return std::nullopt;
    }
}

bool StatusText::stopsCountdown(int state) {
    return state == GameState::BETS_REJECTED || state == GameState::CANCELLED;
}

std::optional<std::string> StatusText::resultText(std::string_view result) {
    std::size_t digits = 0;
    while (digits < result.size() && std::isdigit(static_cast<unsigned char>(result[digits])) != 0) {
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    // No wheel number has more than two digits; a longer run is shown as it stands, in green.
    constexpr std::size_t kLongest = 9;
    const std::string lead(result.substr(0, digits));
    // Nine digits always fit a 32-bit int, so std::stoi cannot throw here. Going through the
    // number also drops leading zeros: "05" is shown as 5.
    const int number = digits <= kLongest ? std::stoi(lead) : -2;
    const std::string shown = digits <= kLongest ? std::to_string(number) : lead;
    // The colour's name in lower case is itself the language key.
    const std::string colour = Language::getInstance().getProperty(lower(Utils::findRouletteBetspotColor(number)));
    return upper(shown + " " + colour);
}

std::string StatusText::winningText(double amount) {
    return Utils::replace(Language::getInstance().getProperty("youwon"), "#winnings#", spaced(amountText(amount)));
}

std::string StatusText::returnText(double amount) {
    return Utils::replace(returnTemplate(), "#winnings#", spaced(amountText(amount)));
}

std::string StatusText::winTitle() {
    return titleOf(Language::getInstance().getProperty("youwon"));
}

std::string StatusText::returnTitle() {
    return titleOf(returnTemplate());
}

std::string StatusText::amountText(double amount) {
    return MoneyText::of(amount);
}

std::optional<std::string> StatusText::spokenResultText(std::string_view result) {
    if (const auto text = resultText(result)) {
        return lower(*text);
    }
    return std::nullopt;
}

std::string StatusText::spokenWinningText(double amount) {
    // A voice reads "1,800" as two numbers.
    const std::string spokenAmount = Utils::replace(Utils::formatBalance(amount), ",", "");
    // No space is added before the amount here, unlike in the written text, so the entry's own
    // spacing is what parts them.
    return lower(Utils::replace(Language::getInstance().getProperty("youwon"), "#winnings#", spokenAmount));
}

}  // namespace roulette
