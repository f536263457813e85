/*
 * Turns the text of a plan into a checked list of actions and picks out those that apply to one
 * game. Parsing goes line by line: an optional game prefix is cut off, the rest is split into
 * words, and the first word selects the branch that checks the others through the small helpers
 * above it. The first bad line ends the parse and throws away what was collected, so a plan is
 * accepted whole or not at all. BotPlayer filters the accepted list again each time betting opens
 * and performs the result one step at a time.
 */
#include "app/BotPlan.h"

#include "games/FavouriteBets.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace roulette {

namespace {

// Ten minutes, the longest pause one line may ask for.
constexpr int kMaxWaitMs = 600000;

std::string trim(const std::string& text) {
    // The carriage return is in the set because getline strips only the newline, so text with
    // Windows line ends would otherwise keep one on the last word.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool allDigits(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A whole number from 0 to `max`, or nothing.
std::optional<int> wholeNumber(const std::string& text, int max) {
    // Nine digits at most keep strtol within a 32-bit long, since 999999999 is below 2147483647.
    // Leading zeros count towards the nine, and a sign is refused because it is not a digit.
    if (!allDigits(text) || text.size() > 9) {
        return std::nullopt;
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > max) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// A spot "bs" + index or a racetrack area "nb" + number.
bool validTapName(const std::string& name) {
    // The length test comes first so that both substr calls stay in range. With the limit of five
    // characters below, one to three digits may follow the prefix: "bs20" passes, "bs" and
    // "bs1234" do not. BotPlayer cuts the name at the same place without checking it again.
    if (name.size() < 3) {
        return false;
    }
    const std::string prefix = name.substr(0, 2);
    return (prefix == "bs" || prefix == "nb") && allDigits(name.substr(2)) && name.size() <= 5;
}

std::optional<double> chipValue(const std::string& text) {
    // Limiting the characters first keeps out forms strtod would accept, such as "1e3", "-5",
    // "inf" or hexadecimal.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer catches text that was read only in part: "1.2.3" stops at the second point,
    // and "." converts nothing.
    if (errno != 0 || end != text.c_str() + text.size() || !(value > 0) || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "jeuzero", "finale D" or "cheval A/B" (one digit each), checked by the rules of the bets.
std::optional<CalledBet> calledBet(const std::string& name, const std::string& digits) {
    const auto digit = [](const std::string& text, std::size_t at) { return text[at] - '0'; };
    const auto isDigit = [](const std::string& text, std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    CalledBet bet;
    if (name == "jeuzero" && digits.empty()) {
        bet.kind = CalledBet::Kind::JeuZero;
    } else if (name == "finale" && digits.size() == 1 && isDigit(digits, 0)) {
        bet = {CalledBet::Kind::FinaleEnPlein, digit(digits, 0)};
    } else if (name == "cheval" && digits.size() == 3 && isDigit(digits, 0) && digits[1] == '/' && isDigit(digits, 2)) {
        bet = {CalledBet::Kind::FinaleACheval, digit(digits, 0), digit(digits, 2)};
    } else {
        return std::nullopt;
    }
    // Well-formed digits are not enough: a bet for which CalledBets finds no spots is refused as
    // well.
    if (!CalledBets::spots(bet))
        return std::nullopt;
    return bet;
}

std::string chevalPairs() {
    std::string text;
    // Listing the pairs from the CalledBets table keeps the error message in step with it.
    for (const auto& [a, b] : CalledBets::kChevalPairs)
        text += (text.empty() ? "" : ", ") + std::to_string(a) + "/" + std::to_string(b);
    return text;
}

}  // namespace

BotPlan::Parsed BotPlan::parse(const std::string& text) {
    Parsed parsed;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    // The line number is captured by reference, so the message names the line being read when the
    // lambda is called, not when it was made.
    const auto fail = [&parsed, &number](const std::string& why) {
        parsed.actions.clear();
        parsed.error = "line " + std::to_string(number) + ": " + why;
        return parsed;
    };
    while (std::getline(lines, raw)) {
        // Counted before blank lines and comments are skipped, so that the number matches the line
        // in the text.
        ++number;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Action action;
        action.line = number;
        // The first colon always ends a game number: "3: chip 5" becomes game 3 and "chip 5",
        // while "save a:b" fails because "save a" is no number.
        if (const auto colon = line.find(':'); colon != std::string::npos) {
            const auto game = wholeNumber(trim(line.substr(0, colon)), std::numeric_limits<int>::max());
            if (!game || *game < 1) {
                return fail("the game before ':' must be a whole number from 1");
            }
            action.game = game;
            line = trim(line.substr(colon + 1));
        }
        std::istringstream words(line);
        std::string verb;
        std::string argument;
        std::string extra;
        std::string more;
        // Words that are not there stay empty, and the checks below take an empty string to mean a
        // missing word.
        words >> verb >> argument >> extra >> more;
        // Only special may have a third word, as in "special cheval 1/4", and a fourth is refused
        // for every verb.
        if (!more.empty() || (!extra.empty() && verb != "special")) {
            return fail("too many words in \"" + line + "\"");
        }
        // Sets the kind as well as testing for an argument; when the test fails the action is
        // dropped with the rest.
        const auto noArgument = [&](Kind kind) {
            action.kind = kind;
            return argument.empty();
        };
        if (verb == "chip") {
            const auto value = chipValue(argument);
            if (!value) {
                return fail("chip needs a value above 0, as in \"chip 5\"");
            }
            action.kind = Kind::Chip;
            action.value = *value;
        } else if (verb == "tap") {
            if (!validTapName(argument)) {
                return fail("tap needs a spot \"bs\" + index or a racetrack area \"nb\" + number, as in \"tap bs20\"");
            }
            action.kind = Kind::Tap;
            action.name = argument;
        } else if (verb == "wait") {
            // A bare "wait" fails here too, as wholeNumber refuses empty text.
            const auto ms = wholeNumber(argument, kMaxWaitMs);
            if (!ms) {
                return fail("wait needs milliseconds from 0 to " + std::to_string(kMaxWaitMs));
            }
            action.kind = Kind::Wait;
            action.waitMs = *ms;
        } else if (verb == "special") {
            const auto bet = calledBet(argument, extra);
            if (!bet) {
                // The bet is already refused; the second word only selects the most helpful
                // message.
                if (argument == "finale") {
                    return fail("special finale needs one final digit from 0 to 9, as in \"special finale 7\"");
                }
                if (argument == "cheval") {
                    return fail("special cheval needs two final digits side by side on the table, one of " +
                                chevalPairs() + ", as in \"special cheval 1/4\"");
                }
                return fail("special needs jeuzero, finale D or cheval A/B, as in \"special jeuzero\"");
            }
            action.kind = Kind::Special;
            action.special = *bet;
        } else if (verb == "neighbours") {
            // wholeNumber enforces just the upper limit, so the lower one is tested separately.
            const auto count = wholeNumber(argument, CalledBets::kMaxNeighbours);
            if (!count || *count < CalledBets::kMinNeighbours) {
                return fail("neighbours needs a count from " + std::to_string(CalledBets::kMinNeighbours) + " to " +
                            std::to_string(CalledBets::kMaxNeighbours) + " on each side, as in \"neighbours 3\"");
            }
            action.kind = Kind::Neighbours;
            action.count = *count;
        } else if (verb == "save" || verb == "favourite") {
            if (!FavouriteBets::validName(argument)) {
                return fail(verb + " needs a favourite's name of 1 to " +
                            std::to_string(FavouriteBets::kMaxNameLength) + " characters without spaces, as in \"" +
                            verb + " reds\"");
            }
            action.kind = verb == "save" ? Kind::Save : Kind::Favourite;
            action.name = argument;
        } else if (verb == "repeat" || verb == "double" || verb == "undo" || verb == "racetrack" || verb == "zoom" ||
                   verb == "shake" || verb == "stats") {
            // Shake is what remains when no other verb matches, so a verb added to the condition
            // above needs its own case here or it would turn into a shake.
            const Kind kind = verb == "repeat"      ? Kind::Repeat
                              : verb == "double"    ? Kind::Double
                              : verb == "undo"      ? Kind::Undo
                              : verb == "racetrack" ? Kind::Racetrack
                              : verb == "zoom"      ? Kind::Zoom
                              : verb == "stats"     ? Kind::Stats
                                                    : Kind::Shake;
            if (!noArgument(kind)) {
                return fail(verb + " takes nothing after it");
            }
        } else if (verb.empty()) {
            // Reached only by a line such as "4:", because lines that are blank from the start
            // were skipped earlier.
            return fail("an action is missing after the game number");
        } else {
            return fail("unknown action \"" + verb + "\"");
        }
        parsed.actions.push_back(action);
    }
    return parsed;
}

std::vector<BotPlan::Action> BotPlan::forGame(const std::vector<Action>& plan, int game) {
    std::vector<Action> out;
    for (const Action& action : plan) {
        // An action without a game number runs in every game. From "chip 5" and "2: tap bs20",
        // game 1 gets the chip alone and game 2 gets both.
        if (!action.game || *action.game == game) {
            out.push_back(action);
        }
    }
    return out;
}

}  // namespace roulette
