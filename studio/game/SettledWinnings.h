#pragma once

#include <QString>

#include <optional>

namespace roulette::studio {

// A player's win of one game as the table is told it.
struct SettledWin {
    QString amount;  // a plain positive decimal ("180", "1500.5")
    QString name;    // the name the other players see
};

// What the wallet paid out. The studio's wallet implements it; the game server asks it for
// every winnings broadcast, so that the table hears of a win only as it was settled.
class SettledWinnings {
public:
    virtual ~SettledWinnings() = default;

    // The win the wallet settled for the player of `userId` (the id the game channel carries)
    // in game `gameId`: what the game paid back when that is more than the stake. Nothing
    // for a game the player lost, broke even in, did not bet in, or that is not settled.
    [[nodiscard]] virtual std::optional<SettledWin> settledWin(const QString& userId, const QString& gameId) const = 0;
};

}  // namespace roulette::studio
