#pragma once

#include "game/SettledWinnings.h"

namespace roulette::studio {

class PlayerIds;
class Wallet;
class WalletDatabase;

// The game server's view of what the wallet paid: a player's settled bet of one game, named
// by the public id the player's session was given, shown under the player's account name
// (free-play players, who have none, as "Guest").
class WalletSettledWinnings : public SettledWinnings {
public:
    WalletSettledWinnings(const WalletDatabase& db, const Wallet& owner, const PlayerIds& playerIds)
        : database(db), wallet(owner), ids(playerIds) {}

    [[nodiscard]] std::optional<SettledWin> settledWin(const QString& userId, const QString& gameId) const override;

private:
    const WalletDatabase& database;
    const Wallet& wallet;
    const PlayerIds& ids;
};

}  // namespace roulette::studio
