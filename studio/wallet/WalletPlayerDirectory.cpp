/*
 * Resolves the public id to a wallet player first, then asks the session store about that player's
 * play session.
 */
#include "wallet/WalletPlayerDirectory.h"

#include "security/PlayerIds.h"
#include "wallet/SessionStore.h"
#include "wallet/Wallet.h"

namespace roulette::studio {

bool WalletPlayerDirectory::knowsPlayer(const QString& userId, const QString& sessionId) const {
    const std::optional<QString> playerId = ids.playerOf(userId);
    if (!playerId || !wallet.player(*playerId))
        return false;
    if (sessionId.isEmpty())
        return sessions.hasPlaySession(*playerId);
    // An unknown session gives no player, which compares unequal to any id.
    return sessions.playerOf(sessionId, SessionStore::Kind::Play) == *playerId;
}

}  // namespace roulette::studio
