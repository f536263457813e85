#pragma once

#include "game/PlayerDirectory.h"

namespace roulette::studio {

class SessionStore;
class Wallet;

// The game server's view of the wallet: a player is known while it has a live play session.
class WalletPlayerDirectory : public PlayerDirectory {
public:
    WalletPlayerDirectory(const Wallet& owner, SessionStore& store) : wallet(owner), sessions(store) {}

    [[nodiscard]] bool knowsPlayer(const QString& userId, const QString& sessionId) const override;

private:
    const Wallet& wallet;
    SessionStore& sessions;
};

}  // namespace roulette::studio
