/*
 * Looks up what one player won in one game: the public id becomes the wallet's id, the settled bet
 * gives stake and payoff, and the wallet gives the name. Every step that finds nothing ends in an
 * empty answer.
 */
#include "wallet/WalletSettledWinnings.h"

#include "security/PlayerIds.h"
#include "wallet/Money.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"

#include <QSqlQuery>
#include <QVariant>

namespace roulette::studio {

std::optional<SettledWin> WalletSettledWinnings::settledWin(const QString& userId, const QString& gameId) const {
    const std::optional<QString> playerId = ids.playerOf(userId);
    if (!playerId)
        return std::nullopt;
    QSqlQuery query(database.connection());
    query.prepare(
        QStringLiteral("SELECT total, payoff FROM bets WHERE player_id = ? AND game_id = ? AND state = 'settled'"));
    query.addBindValue(*playerId);
    query.addBindValue(gameId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    // A stake of 500 units paid back 500 gives nothing, while 501 counts as a win, told as the
    // whole payoff and not less the stake.
    const Money stake = Money::fromUnits(query.value(0).toLongLong());
    const Money payoff = Money::fromUnits(query.value(1).toLongLong());
    // What pays back no more than the stake is a return, never a win (as the client tells it).
    if (payoff <= stake)
        return std::nullopt;
    const std::optional<PlayerRecord> player = wallet.player(*playerId);
    if (!player)
        return std::nullopt;
    return SettledWin{QString::fromStdString(payoff.text()),
                      player->name.isEmpty() ? QStringLiteral("Guest") : player->name};
}

}  // namespace roulette::studio
