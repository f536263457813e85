/*
 * Keeps the number of free-play players under a cap by deleting idle ones to make room for a
 * newcomer. makeRoom() counts them, asks idlest() for candidates and removes these one by one. It
 * opens no transaction itself, so undoing a removal that fails halfway is up to the caller.
 */
#include "wallet/FreePlayerCap.h"

#include "wallet/WalletDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace roulette::studio {

FreePlayerCap::FreePlayerCap(WalletDatabase& db, int playerCap) : database(db), cap(std::max(playerCap, 1)) {}

bool FreePlayerCap::makeRoom() {
    const int count = freePlayers();
    if (count < 0)
        return false;
    // The + 1 is the place for the newcomer. With a cap of 1000 and 1000 players the excess is 1,
    // but up to 10 are removed, so the next calls find room without a search.
    const int excess = count - cap + 1;
    if (excess <= 0)
        return true;
    // After a search that found too few, calls within the pause are refused without repeating the
    // costly query.
    if (sinceNoRoom.isValid() && sinceNoRoom.elapsed() < kNoRoomPauseMs)
        return false;
    // Finding the idlest costs about as much for one as for a hundred: remove a batch at once.
    const QStringList removable = idlest(std::max(excess, cap / 100));
    // With fewer candidates than needed nobody is removed, as that still wouldn't make room.
    if (removable.size() < excess) {
        sinceNoRoom.start();
        return false;
    }
    sinceNoRoom.invalidate();
    return std::all_of(removable.begin(), removable.end(), [this](const QString& id) { return remove(id); });
}

int FreePlayerCap::freePlayers() const {
    QSqlQuery query(database.connection());
    // -1 tells a failed query from a count of zero.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM players WHERE kind = 'free'")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QStringList FreePlayerCap::idlest(int count) const {
    // Ledger times are UTC text ("yyyy-MM-dd HH:mm:ss.zzz"), session times epoch seconds.
    QSqlQuery query(database.connection());
    // Activity is the later of the last session use and the last ledger entry, or 0 with neither,
    // which sorts such players first. Players with an open bet are left out, and rowid settles
    // ties.
    query.prepare(
        QStringLiteral("SELECT id FROM (SELECT p.id, p.rowid AS position,"
                       "   MAX(COALESCE((SELECT MAX(s.last_used) FROM sessions s WHERE s.player_id = p.id), 0),"
                       "       COALESCE((SELECT CAST(strftime('%s', MAX(l.time)) AS INTEGER) FROM ledger l"
                       "                 WHERE l.player_id = p.id), 0)) AS last_active"
                       "   FROM players p WHERE p.kind = 'free'"
                       "   AND NOT EXISTS (SELECT 1 FROM bets b WHERE b.player_id = p.id AND b.state = 'open'))"
                       " WHERE last_active < ? ORDER BY last_active, position LIMIT ?"));
    query.addBindValue(QDateTime::currentSecsSinceEpoch() - kIdleSeconds);
    query.addBindValue(count);
    QStringList ids;
    if (!query.exec())
        return ids;
    while (query.next())
        ids.append(query.value(0).toString());
    return ids;
}

bool FreePlayerCap::remove(const QString& playerId) {
    // Rows that name the player first, the player row last; each only of a free-play player.
    static const char* const kStatements[] = {
        "DELETE FROM bets WHERE player_id = (SELECT id FROM players WHERE id = ? AND kind = 'free')",
        "DELETE FROM ledger WHERE player_id = (SELECT id FROM players WHERE id = ? AND kind = 'free')",
        "DELETE FROM sessions WHERE player_id = (SELECT id FROM players WHERE id = ? AND kind = 'free')",
        "DELETE FROM players WHERE id = ? AND kind = 'free'",
    };
    // For a player of another kind the subselect gives NULL, which equals nothing, so no row is
    // deleted. It needs the player row, hence that one goes last.
    for (const char* statement : kStatements) {
        QSqlQuery query(database.connection());
        query.prepare(QString::fromLatin1(statement));
        query.addBindValue(playerId);
        if (!query.exec())
            return false;
    }
    return true;
}

}  // namespace roulette::studio
