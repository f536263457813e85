/*
 * Translates game state codes into names and back through a single table, so both directions
 * agree. The table is keyed by code: finding a name is a map lookup, while finding a code scans
 * the entries.
 */
#include "app/GameStateName.h"

#include "games/GameState.h"

#include <algorithm>
#include <map>

namespace roulette {
namespace {

using S = GameState;

// Built on the first call and kept for the rest of the process. A new state needs an entry here,
// or its code reads as "UNKNOWN". Codes must differ: of two entries with the same code the map
// keeps the first, and the other name is lost to the lookups.
const std::map<int, const char*>& names() {
    static const std::map<int, const char*> table = {
        {S::INITIALISING, "INITIALISING"},
        {S::NO_GAME, "NO_GAME"},
        {S::BETS_OPEN, "BETS_OPEN"},
        {S::WAITING_FOR_BETS, "WAITING_FOR_BETS"},
        {S::PLACING_BETS, "PLACING_BETS"},
        {S::BETS_CLOSING, "BETS_CLOSING"},
        {S::BETS_CLOSED, "BETS_CLOSED"},
        {S::SENDING_BETS, "SENDING_BETS"},
        {S::BETS_ACCEPTED, "BETS_ACCEPTED"},
        {S::NOT_ALL_BETS_ACCEPTED, "NOT_ALL_BETS_ACCEPTED"},
        {S::BETS_REJECTED, "BETS_REJECTED"},
        {S::WAITING_FOR_DECISION, "WAITING_FOR_DECISION"},
        {S::WAITING_FOR_INSURANCE, "WAITING_FOR_INSURANCE"},
        {S::DECISION_CLOSING, "DECISION_CLOSING"},
        {S::WAITING_FOR_CARD, "WAITING_FOR_CARD"},
        {S::DEALING, "DEALING"},
        {S::DEAL_HIDDEN, "DEAL_HIDDEN"},
        {S::WAITING_FOR_RESULT, "WAITING_FOR_RESULT"},
        {S::CANCELLED, "CANCELLED"},
        {S::SOCKET_FAILURE, "SOCKET_FAILURE"},
        {S::RESULT, "RESULT"},
        {S::GAME_OVER, "GAME_OVER"},
        {S::WHEEL_POWERED_OFF, "WHEEL_POWERED_OFF"},
        {S::WHEEL_SWITCHED_ON, "WHEEL_SWITCHED_ON"},
        {S::NO_BALL_IN_WHEEL, "NO_BALL_IN_WHEEL"},
        {S::BALL_WRONG_DIRECTION, "BALL_WRONG_DIRECTION"},
        {S::SENSOR_BROKEN, "SENSOR_BROKEN"},
        {S::BALL_LAUNCH_FAILED_RETRYING, "BALL_LAUNCH_FAILED_RETRYING"},
        {S::UNDEFINED_ERROR, "UNDEFINED_ERROR"},
        {S::UNKNOWN_GAME_STATE, "UNKNOWN_GAME_STATE"},
        {S::MOBILE_STARTUP, "MOBILE_STARTUP"},
        {S::MOBILE_FREE_PLAY, "MOBILE_FREE_PLAY"},
        {S::MOBILE_REAL_PLAY, "MOBILE_REAL_PLAY"},
        {S::MOBILE_LOGGED_IN, "MOBILE_LOGGED_IN"},
        {S::MOBILE_LOGIN_FAILED, "MOBILE_LOGIN_FAILED"},
    };
    return table;
}

}  // namespace

std::string gameStateName(int code) {
    const auto found = names().find(code);
    // "UNKNOWN" is only a fallback and has no entry, unlike "UNKNOWN_GAME_STATE", which names a
    // real code.
    return found == names().end() ? std::string("UNKNOWN") : std::string(found->second);
}

std::vector<std::string> gameStateNames() {
    std::vector<std::string> all;
    // The map iterates by ascending key, so the result follows the codes even if the table's lines
    // are rearranged.
    for (const auto& [code, name] : names()) {
        all.emplace_back(name);
    }
    return all;
}

// The match is exact, including case: "bets_open" finds nothing. "UNKNOWN" gives an empty result
// too, so a code without a name does not survive the way there and back.
std::optional<int> gameStateCode(std::string_view name) {
    const auto found =
        std::find_if(names().begin(), names().end(), [name](const auto& entry) { return name == entry.second; });
    return found == names().end() ? std::nullopt : std::optional<int>(found->first);
}

}  // namespace roulette
