/*
 * Turns incoming XML messages into game events and builds the message that announces a player's
 * winnings. A game message updates the shared `Config` values, a timer message opens betting and
 * starts the `gameTimer` that later closes it, and the remaining handlers filter out what does not
 * concern this client. The broadcast takes its ids from `Config` and `GlobalConfig`, so it names
 * whichever game was processed last.
 */
#include "games/GameController.h"

#include "platform/EventNames.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utf8.h"
#include "utilities/Utils.h"

#include <charconv>
#include <cstdint>

namespace roulette {
namespace {

// The amount as a plain decimal number: rounded to 5 decimals, the shortest fixed form.
[[nodiscard]] std::string plainAmount(double amount) {
    // Rounding first removes binary noise: 0.1 + 0.2 comes out as "0.3". Fixed format rules out an
    // exponent, and a number too long for the buffer gives "0".
    const double rounded = Utils::floatCorrection(amount);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

[[nodiscard]] bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<int> GameController::bettingSeconds(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    int value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    const auto result = std::from_chars(begin, end, value);
    // The whole trimmed text must be a number: " 15 " gives 15, while "15s" stops before the end
    // and is refused, as are "+15", a blank text and a value beyond `int`. "-3" is read as -3 and
    // left to the caller to reject.
    if (first == last || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

void GameController::processGame(const XmlMessage& message) {
    const std::string id = message.attribute("id");
    if (id.empty()) {
        return;
    }
    // Both values are set before the event, so its listeners already read the new game.
    Config::GAME_NUMBER = message.text();
    Config::GAME_ID = id;
    dispatchEvent(events::kUpdateGameId);
}

void GameController::processGameState(const XmlMessage& message) {
    if (message.attribute("id").empty()) {
        return;
    }
    // Betting follows the timer message and the countdown, so the other states are ignored.
    if (message.text() == "UNKNOWN_GAME_STATE") {
        dispatchElement(events::kErrorState, message);
    }
}

void GameController::processGameTimer(const XmlMessage& message) {
    const std::optional<int> seconds = bettingSeconds(message.text());
    // While the timer runs, further timer messages are ignored, so they neither restart the
    // countdown nor extend the betting time.
    if (!seconds || *seconds <= kMinimumBettingSeconds || gameTimerRunning()) {
        return;
    }
    dispatchEvent(EventParams(events::kStartGame, {*seconds - kCountdownLeadSeconds}));
    // Widened before the multiplication, since 2147484 seconds times 1000 no longer fits in 32
    // bits. The timer runs the full time, while the event above carries the time less the lead.
    gameTimer = std::make_unique<Timer>(clock(), Milliseconds(static_cast<std::int64_t>(*seconds) * 1000), 1);
    gameTimer->onTimer = [this] { dispatchEvent(EventParams(events::kEndBetting, {0})); };
    gameTimer->start();
}

void GameController::kickOutUser(const XmlMessage& message) {
    // `hasAttribute` keeps a message without an id from matching a `USER_ID` that is still empty.
    if (message.hasAttribute("id") && message.attribute("id") == GlobalConfig::USER_ID) {
        dispatchEvent(events::kKickOutUser);
    }
}

void GameController::broadcastWinnings(double amount) {
    // An empty USER_NAME is the registry's unset value: nothing in this client sets it.
    if (GlobalConfig::USER_NAME.empty() || !(amount > 0)) {
        return;
    }
    sendMessage(winningsBroadcast(amount, GlobalConfig::USER_NAME));
}

// The limits belong to the higher band: 99.99 gives #FFFFFF, 100 gives #FFAF32 and 1000 gives
// #FF65FF.
std::string GameController::winningsColor(double amount) {
    if (amount < 100) {
        return "#FFFFFF";
    }
    return amount < 1000 ? "#FFAF32" : "#FF65FF";
}

std::string GameController::shortName(const std::string& userName) {
    // Counted in characters, not bytes, so a name is never cut inside a UTF-8 sequence.
    if (Utf8::length(userName) <= kBroadcastNameLength) {
        return userName;
    }
    // The two dots come on top of the limit, so a shortened name is two characters longer than
    // `kBroadcastNameLength`.
    return std::string(Utf8::prefix(userName, kBroadcastNameLength)) + "..";
}

pugi::xml_document GameController::winningsBroadcast(double amount, const std::string& userName) {
    pugi::xml_document message;
    auto root = message.append_child("command");
    // pugixml copies attribute values, so passing `c_str` of a temporary string is fine here and
    // below.
    root.append_attribute("channel") = ("table-" + GlobalConfig::TABLE_ID).c_str();
    auto bet = root.append_child("broadcastBet");
    bet.append_attribute("color") = winningsColor(amount).c_str();
    bet.append_attribute("win") = plainAmount(amount).c_str();
    bet.append_attribute("user_name") = shortName(userName).c_str();
    bet.append_attribute("user_id") = GlobalConfig::USER_ID.c_str();
    bet.append_attribute("game_id") = Config::GAME_ID.c_str();
    bet.append_attribute("table_id") = GlobalConfig::TABLE_ID.c_str();
    bet.append_attribute("vtid") = GlobalConfig::VIRTUAL_TABLE_ID.c_str();
    bet.append_attribute("casino_id") = GlobalConfig::CASINO_ID.c_str();
    return message;
}

}  // namespace roulette
