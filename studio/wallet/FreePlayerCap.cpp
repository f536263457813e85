/*
 * Deletes free-play players in batches when one more would pass the cap. makeRoom() counts them,
 * gathers candidates from neverAtTable() and then idlest(), and passes each to remove(). It opens
 * no transaction itself, so the caller's must cover both the removals and the new player.
 */
#include "wallet/FreePlayerCap.h"

#include "wallet/WalletDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace roulette::studio {

namespace {

// A failed query gives an empty list, the same as no match.
QStringList firstColumn(QSqlQuery& query) {
    QStringList values;
    if (!query.exec())
        return values;
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

}  // namespace

// At least 1, since a cap of 0 would refuse even the first player.
FreePlayerCap::FreePlayerCap(WalletDatabase& db, int playerCap) : database(db), cap(std::max(playerCap, 1)) {}

bool FreePlayerCap::makeRoom() {
    const int count = freePlayers();
    if (count < 0)
        return false;
    // With a cap of 10000 and 10000 players the excess is 1 but the batch is 100, so 9900 remain
    // and the next 99 launches need no search.
    const int excess = count - cap + 1;
    if (excess <= 0)
        return true;
    if (sinceNoRoom.isValid() && sinceNoRoom.elapsed() < kNoRoomPauseMs)
        return false;
    // Finding them costs about as much for one as for a hundred: remove a batch at once.
    const int batch = std::max(excess, cap / 100);
    QStringList removable = neverAtTable(batch);
    if (removable.size() < batch) {
        // Asks for a full batch because the two lists can overlap; a repeated id would count twice
        // towards the room made.
        for (const QString& id : idlest(batch)) {
            if (removable.size() < batch && !removable.contains(id))
                removable.append(id);
        }
    }
    // A short batch will do as long as it covers the excess; otherwise nobody is removed.
    if (removable.size() < excess) {
        sinceNoRoom.start();
        return false;
    }
    sinceNoRoom.invalidate();
    // Stops at the first failure, with the earlier deletions still in the caller's transaction.
    return std::all_of(removable.begin(), removable.end(), [this](const QString& id) { return remove(id); });
}

int FreePlayerCap::freePlayers() const {
    QSqlQuery query(database.connection());
    // A failure is -1 because 0 is a valid count.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM players WHERE kind = 'free'")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QStringList FreePlayerCap::neverAtTable(int count) const {
    QSqlQuery query(database.connection());
    query.prepare(
        QStringLiteral("SELECT id FROM players p WHERE p.kind = 'free' AND p.at_table = 0 AND p.created < ?"
                       " AND NOT EXISTS (SELECT 1 FROM ledger l WHERE l.player_id = p.id AND l.kind = 'bet')"
                       " ORDER BY p.rowid LIMIT ?"));
    // Creation times are UTC text in the wallet's one format, so they compare as text.
    query.addBindValue(QDateTime::currentDateTimeUtc()
                           .addSecs(-kNewPlayerSeconds)
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    query.addBindValue(count);
    return firstColumn(query);
}

QStringList FreePlayerCap::idlest(int count) const {
    // Ledger times are UTC text ("yyyy-MM-dd HH:mm:ss.zzz"), session times epoch seconds.
    QSqlQuery query(database.connection());
    // COALESCE matters because SQLite's MAX of several values is NULL if one is, which would hide
    // a player without sessions or ledger rows. The CAST makes strftime's text a number, as SQLite
    // ranks any text above any integer.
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
    return firstColumn(query);
}

bool FreePlayerCap::remove(const QString& playerId) {
    // Rows that name the player first, the player row last; each only of a free-play player.
    static const char* const kStatements[] = {
        "DELETE FROM bets WHERE player_id = (SELECT id FROM players WHERE id = ? AND kind = 'free')",
        "DELETE FROM ledger WHERE player_id = (SELECT id FROM players WHERE id = ? AND kind = 'free')",
        "DELETE FROM sessions WHERE player_id = (SELECT id FROM players WHERE id = ? AND kind = 'free')",
        "DELETE FROM players WHERE id = ? AND kind = 'free'",
    };
    // The player row has to go last: the other statements look the id up in players and would
    // match nothing once it is gone.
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
