/*
 * Answers whether a public id belongs to a wallet player with a live play session, and on the
 * first yes marks that player as at the table.
 */
#include "wallet/WalletPlayerDirectory.h"

#include "security/PlayerIds.h"
#include "wallet/SessionStore.h"
#include "wallet/Wallet.h"

namespace roulette::studio {

bool WalletPlayerDirectory::knowsPlayer(const QString& userId, const QString& sessionId) const {
    const std::optional<QString> playerId = ids.playerOf(userId);
    const std::optional<PlayerRecord> player = playerId ? wallet.player(*playerId) : std::nullopt;
    if (!player)
        return false;
    // Without a session id any play session of the player will do; a given one must be this
    // player's own.
    const bool known = sessionId.isEmpty() ? sessions.hasPlaySession(*playerId)
                                           : sessions.playerOf(sessionId, SessionStore::Kind::Play) == *playerId;
    if (known && !player->atTable)
        wallet.markAtTable(*playerId);
    return known;
}

}  // namespace roulette::studio
