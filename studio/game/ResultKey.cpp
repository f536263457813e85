/*
 * Computes the key from the game id alone, with no stored state, so the same id gives the same
 * key.
 */
#include "game/ResultKey.h"

namespace roulette::studio {

QString ResultKey::forGame(const QString& gameId) {
    if (gameId.isEmpty()) {
        return {};
    }
    bool whole = false;
    const qulonglong value = gameId.toULongLong(&whole);
    // Also reached by a number too large for 64 bits.
    if (!whole) {
        return QStringLiteral("R-") + gameId;
    }
    return QStringLiteral("R") + QString::number(value, 36).toUpper();
}

}  // namespace roulette::studio
