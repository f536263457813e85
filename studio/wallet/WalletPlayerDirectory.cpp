#include "wallet/WalletPlayerDirectory.h"

#include "wallet/SessionStore.h"
#include "wallet/Wallet.h"

namespace roulette::studio {

bool WalletPlayerDirectory::knowsPlayer(const QString& userId, const QString& sessionId) const {
    if (userId.isEmpty() || !wallet.player(userId))
        return false;
    if (sessionId.isEmpty())
        return sessions.hasPlaySession(userId);
    return sessions.playerOf(sessionId, SessionStore::Kind::Play) == userId;
}

}  // namespace roulette::studio
