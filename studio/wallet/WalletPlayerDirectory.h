#pragma once

#include "game/PlayerDirectory.h"

namespace roulette::studio {

class PlayerIds;
class SessionStore;
class Wallet;

// The game server's view of the wallet: a player, named by its public id, is known while it
// has a live play session. A player it knows is marked as having reached the table.
class WalletPlayerDirectory : public PlayerDirectory {
public:
    WalletPlayerDirectory(Wallet& owner, SessionStore& store, const PlayerIds& playerIds)
        : wallet(owner), sessions(store), ids(playerIds) {}

    [[nodiscard]] bool knowsPlayer(const QString& userId, const QString& sessionId) const override;

private:
    Wallet& wallet;
    SessionStore& sessions;
    const PlayerIds& ids;
};

}  // namespace roulette::studio
