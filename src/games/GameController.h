#pragma once

#include "games/GameServerConnector.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <string>

namespace roulette {

// The roulette side of the game channel: it keeps the game number and id, turns the server's
// betting timer into the start of a game, passes on a kick-out of this player, and broadcasts
// the player's winnings.
//
// Events besides those of GameServerConnector:
// - "UpdateGameID": a `game` message with a non-empty `id`, after GAME_NUMBER and GAME_ID
//   took its text and id;
// - "StartGame" (int seconds of the client's countdown, v − 3): an accepted `timer` message;
// - "EndBetting" (int 0): the local game timer, v seconds after an accepted `timer` message;
// - "ErrorState" (XmlMessage): a `gamestate` message "UNKNOWN_GAME_STATE";
// - "KickOutUser": a `kickout` message whose `id` is this player's USER_ID.
// A `timer` message is accepted only when its text is a whole number above 10 and the local
// game timer is not running, so a server that repeats the timer opens a game only once.
class GameController : public GameServerConnector {
public:
    static constexpr int kMinimumBettingSeconds = 10;  // a timer must be above this
    static constexpr int kCountdownLeadSeconds = 3;    // the countdown ends this much before the server's time
    static constexpr std::size_t kBroadcastNameLength = 10;

    using GameServerConnector::GameServerConnector;

    // Sends the winnings broadcast on the table channel when USER_NAME is set and the amount
    // is above 0; lost without notice while the channel is down.
    void broadcastWinnings(double amount);

    // The winnings broadcast for an amount, without the checks of `broadcastWinnings`.
    [[nodiscard]] static pugi::xml_document winningsBroadcast(double amount, const std::string& userName);
    // The colour a broadcast amount is shown in by the other players.
    [[nodiscard]] static std::string winningsColor(double amount);
    // A name cut to its first 10 characters and "..", when longer.
    [[nodiscard]] static std::string shortName(const std::string& userName);
    // The betting time of a `timer` text, when it is a whole number.
    [[nodiscard]] static std::optional<int> bettingSeconds(const std::string& text);

    [[nodiscard]] bool gameTimerRunning() const { return gameTimer && gameTimer->running(); }

protected:
    void processGame(const XmlMessage& message) override;
    void processGameState(const XmlMessage& message) override;
    void processGameTimer(const XmlMessage& message) override;
    void kickOutUser(const XmlMessage& message) override;

private:
    // Does not exist until the first accepted `timer` message; replaced at every accepted one.
    std::unique_ptr<Timer> gameTimer;
};

}  // namespace roulette
