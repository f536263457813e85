#pragma once

#include <QString>

namespace roulette::studio {

// The key under which a game's result is known: its `gameresult` or `canceled` message, the
// recent results, the statistics and the player's game history all name the result by it.
// Game ids and result keys are separate key spaces, so nothing that mixes the two up passes:
// a key is "R" followed by the game id, a whole number, written in base 36 ("1767550000000"
// gives "RMK01MSN4"), so it is neither the id nor the id behind a prefix. A game id that is
// not a whole number (the table makes none) gives "R-" followed by the id; no game, no key.
class ResultKey {
public:
    [[nodiscard]] static QString forGame(const QString& gameId);
};

}  // namespace roulette::studio
