/*
 * Opens, looks up and ends player sessions kept as rows of the sessions table. A new session gets
 * a random token whose digest is stored while the token goes back to the caller; a later lookup
 * hashes the token it is given, finds the row of that digest and kind, applies the time limits and
 * renews the last use. Redeeming is such a lookup followed by a delete. The methods share no state
 * in memory beyond the database connection, so expiry is judged from the stored times on use, and
 * a purge clears rows left behind.
 */
#include "wallet/SessionStore.h"

#include "security/SecretRandom.h"
#include "wallet/WalletDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace roulette::studio {

namespace {

QString kindName(SessionStore::Kind kind) {
    switch (kind) {
        case SessionStore::Kind::Play:
            return QStringLiteral("play");
        case SessionStore::Kind::Site:
            return QStringLiteral("site");
        case SessionStore::Kind::Login:
            return QStringLiteral("login");
    }
    return {};
}

// Play and site sessions get 12 * 3600 = 43200 seconds without use, a login ticket 300. The
// lookup, hasPlaySession and the purge all take the idle limit from here, so they cannot drift
// apart.
qint64 idleLimitSeconds(SessionStore::Kind kind) {
    return kind == SessionStore::Kind::Login ? 300 : 12 * 3600;
}

constexpr qint64 kTouchSeconds = 60;

qint64 nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

QString digest(const QString& token) {
    return QString::fromStdString(SecretRandom::sha256Hex(token.toStdString()));
}

// Takes exactly 64 characters of 0-9 and a-f, so an empty, shortened or upper-case token is turned
// away before any hashing or query.
bool looksLikeToken(const QString& token) {
    if (token.size() != 64)
        return false;
    for (QChar c : token) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) {
            return false;
        }
    }
    return true;
}

}  // namespace

SessionStore::SessionStore(WalletDatabase& db) : database(db) {}

QString SessionStore::open(const QString& playerId, Kind kind) {
    const QString token = QString::fromStdString(SecretRandom::hex(32));
    QSqlQuery query(database.connection());
    query.prepare(
        QStringLiteral("INSERT INTO sessions (token_hash, player_id, kind, created, last_used)"
                       " VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(digest(token));
    query.addBindValue(playerId);
    query.addBindValue(kindName(kind));
    query.addBindValue(nowSeconds());
    query.addBindValue(nowSeconds());
    // With foreign keys on, the insert also fails for a player id that has no row in players.
    if (!query.exec())
        return {};
    return token;
}

std::optional<QString> SessionStore::playerOf(const QString& token, Kind kind) {
    if (!looksLikeToken(token))
        return std::nullopt;
    const QString hash = digest(token);
    QSqlQuery query(database.connection());
    // The kind is part of the match, so a token shown for the wrong kind finds nothing and its
    // session stays open. The subquery gives NULL when the player has no play session; that reads
    // as 0 below, and the creation time then wins the max.
    query.prepare(QStringLiteral(
        "SELECT s.player_id, s.last_used, s.created, (SELECT MAX(p.last_used) FROM sessions p"
        " WHERE p.player_id = s.player_id AND p.kind = 'play') FROM sessions s WHERE s.token_hash = ? AND s.kind = ?"));
    query.addBindValue(hash);
    query.addBindValue(kindName(kind));
    if (!query.exec() || !query.next())
        return std::nullopt;
    const QString playerId = query.value(0).toString();
    const qint64 idleSeconds = nowSeconds() - query.value(1).toLongLong();
    // A site session's own use does not keep it: only the login and the player's play do.
    const qint64 sincePlay = nowSeconds() - std::max(query.value(2).toLongLong(), query.value(3).toLongLong());
    // Example for a site session created at 1000 with play last used at 1600: at 2500 sincePlay is
    // 900 and it still holds, at 2501 it is 901 and the row is deleted.
    if (idleSeconds > idleLimitSeconds(kind) || (kind == Kind::Site && sincePlay > kSiteSeconds)) {
        close(token);
        return std::nullopt;
    }
    // Idle times are hours long: a session used within the last minute keeps its time, which
    // spares a write (and its disk flush) on every request of a busy table.
    if (idleSeconds < kTouchSeconds)
        return playerId;
    // Nor does the time wait for the disk (a crash that loses it costs a session a minute of its
    // hours), so a full table's first requests of a minute do not each stall the event loop.
    const WalletDatabase::UnflushedCommits unflushed(database);
    QSqlQuery touch(database.connection());
    touch.prepare(QStringLiteral("UPDATE sessions SET last_used = ? WHERE token_hash = ?"));
    touch.addBindValue(nowSeconds());
    touch.addBindValue(hash);
    (void)touch.exec();
    return playerId;
}

// The delete comes after playerOf has returned, so its UnflushedCommits guard is gone and the end
// of the session is committed with a flush.
std::optional<QString> SessionStore::redeem(const QString& token, Kind kind) {
    auto playerId = playerOf(token, kind);
    if (playerId)
        close(token);
    return playerId;
}

bool SessionStore::hasPlaySession(const QString& playerId) const {
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral("SELECT 1 FROM sessions WHERE player_id = ? AND kind = 'play' AND last_used >= ?"));
    query.addBindValue(playerId);
    query.addBindValue(nowSeconds() - idleLimitSeconds(Kind::Play));
    return query.exec() && query.next();
}

void SessionStore::close(const QString& token) {
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"));
    query.addBindValue(digest(token));
    (void)query.exec();
}

void SessionStore::closeAll(const QString& playerId) {
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE player_id = ?"));
    query.addBindValue(playerId);
    (void)query.exec();
}

void SessionStore::purgeExpired() {
    for (Kind kind : {Kind::Play, Kind::Site, Kind::Login}) {
        QSqlQuery query(database.connection());
        query.prepare(QStringLiteral("DELETE FROM sessions WHERE kind = ? AND last_used < ?"));
        query.addBindValue(kindName(kind));
        // The strict comparison mirrors the one in playerOf: a session idle for exactly its limit
        // is still live in both.
        query.addBindValue(nowSeconds() - idleLimitSeconds(kind));
        (void)query.exec();
    }
}

}  // namespace roulette::studio
