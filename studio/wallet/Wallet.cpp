/*
 * Keeps players, their password hashes and their balances in the wallet database. Balance changes
 * go through post, which reads the current balance, refuses a negative result, updates the player
 * and adds the ledger row; its callers here open the transaction first and commit after it
 * succeeds, so an early return rolls both writes back. Free-play players are created with a grant,
 * real-play accounts in a check step and a store step with the hashing between them. Amounts
 * travel as Money and are stored as whole units, so no rounding happens on the way.
 */
#include "wallet/Wallet.h"

#include "security/PasswordHasher.h"
#include "security/SecretRandom.h"
#include "wallet/WalletDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace roulette::studio {

Wallet::Wallet(WalletDatabase& db, Money freePlayBalance, int freePlayerCap)
    : database(db), freeBalance(freePlayBalance), freePlayers(db, freePlayerCap) {}

// UTC with fixed-width fields, so comparing two of these texts as strings also orders them by
// time, and a change of the local clock's offset cannot reorder them.
QString Wallet::now() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

std::optional<PlayerRecord> Wallet::player(const QString& id) const {
    return findPlayer(QStringLiteral("id"), id);
}

std::optional<PlayerRecord> Wallet::accountByName(const QString& name) const {
    return findPlayer(QStringLiteral("name"), name);
}

// A placeholder cannot stand for a column name, so the column is put into the SQL text; it must
// stay a fixed name from the code, as the two callers pass ("id" and "name"). The value is bound.
// An empty value finds nobody, without a query.
std::optional<PlayerRecord> Wallet::findPlayer(const QString& column, const QString& value) const {
    if (value.isEmpty())
        return std::nullopt;
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral("SELECT id, kind, name, balance, at_table FROM players WHERE %1 = ?").arg(column));
    query.addBindValue(value);
    if (!query.exec() || !query.next())
        return std::nullopt;
    PlayerRecord record;
    record.id = query.value(0).toString();
    record.realPlay = query.value(1).toString() == QLatin1String("real");
    record.name = query.value(2).toString();
    record.balance = Money::fromUnits(query.value(3).toLongLong());
    record.atTable = query.value(4).toInt() != 0;
    return record;
}

void Wallet::markAtTable(const QString& playerId) {
    // Once per player: not worth waiting for the disk (a crash that loses it leaves the player as new).
    const WalletDatabase::UnflushedCommits unflushed(database);
    QSqlQuery query(database.connection());
    // The at_table = 0 condition makes repeated calls match no row, so a player already marked
    // causes no further change.
    query.prepare(QStringLiteral("UPDATE players SET at_table = 1 WHERE id = ? AND at_table = 0"));
    query.addBindValue(playerId);
    (void)query.exec();
}

bool Wallet::isPrintableName(const QString& name) {
    // Control characters, unpaired surrogates and non-characters would make the documents
    // that carry the name unreadable XML.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.category() == QChar::Other_Control || c.isNonCharacter())
            return false;
        // A character above U+FFFF takes two units and is judged as one: U+1F600 (D83D DE00)
        // passes and the extra step skips its second half, while U+1FFFE (D83F DFFE) is a
        // non-character and fails. A half without its partner falls to the next branch.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            if (QChar::isNonCharacter(QChar::surrogateToUcs4(c, name.at(i + 1))))
                return false;
            ++i;
        } else if (c.isSurrogate()) {
            return false;
        }
    }
    return true;
}

// The prefix is followed by 8 random bytes in hex. Should an id ever repeat, the primary key makes
// the insert fail rather than merge two players.
QString Wallet::newPlayerId(const QString& prefix) const {
    return prefix + QString::fromStdString(SecretRandom::hex(8));
}

QString Wallet::createFreePlayer(const QString& email) {
    // Begun before room is made, so that if the insert, the grant or the commit is not reached,
    // changes made on this connection for the newcomer are rolled back too.
    WalletDatabase::Transaction transaction(database);
    if (!freePlayers.makeRoom())
        return {};
    const QString id = newPlayerId(QStringLiteral("f"));
    QSqlQuery query(database.connection());
    query.prepare(
        QStringLiteral("INSERT INTO players (id, kind, email, balance, created) VALUES (?, 'free', ?, 0, ?)"));
    query.addBindValue(id);
    query.addBindValue(email.isNull() ? QStringLiteral("") : email.left(200));
    query.addBindValue(now());
    // The row starts at balance 0 and the grant brings it to freeBalance, so the ledger accounts
    // for the opening money as well. The insert has to come first, because post looks the player
    // up.
    if (!query.exec() || !post(id, QString(), QStringLiteral("grant"), freeBalance) || !transaction.commit())
        return {};
    return id;
}

// The checks run first and && stops at a failure, so the costly hash is computed only for a name
// and password that can be taken.
bool Wallet::addAccount(const QString& name, const QString& password, QString* error) {
    return canAddAccount(name, password, error) &&
           storeAccount(name, PasswordHasher::hash(password.toStdString()), error);
}

bool Wallet::canAddAccount(const QString& name, const QString& password, QString* error) const {
    if (!usableName(name, error))
        return false;
    if (password.isEmpty()) {
        *error = QStringLiteral("the password must not be empty");
        return false;
    }
    return true;
}

// Needs a non-null error, which is written only on refusal. The length counts UTF-16 units, so 33
// characters above U+FFFF make 66 and are too long.
bool Wallet::usableName(const QString& name, QString* error) const {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 64 || trimmed != name) {
        *error = QStringLiteral("the account name must be 1 to 64 characters without surrounding blanks");
        return false;
    }
    if (!isPrintableName(name)) {
        *error = QStringLiteral("the account name must not hold control characters");
        return false;
    }
    if (accountByName(name)) {
        *error = QStringLiteral("an account of that name exists already");
        return false;
    }
    return true;
}

// Checks the name again because another account may have taken it while the hash was computed; the
// UNIQUE constraint on name backs this up at the insert. A balance of 0 needs no ledger row.
bool Wallet::storeAccount(const QString& name, const PasswordHasher::Hash& hash, QString* error) {
    if (!usableName(name, error))
        return false;
    WalletDatabase::Transaction transaction(database);
    QSqlQuery query(database.connection());
    query.prepare(
        QStringLiteral("INSERT INTO players (id, kind, name, salt, hash, iterations, balance, created)"
                       " VALUES (?, 'real', ?, ?, ?, ?, 0, ?)"));
    query.addBindValue(newPlayerId(QStringLiteral("r")));
    query.addBindValue(name);
    query.addBindValue(QString::fromStdString(hash.saltHex));
    query.addBindValue(QString::fromStdString(hash.hashHex));
    query.addBindValue(hash.iterations);
    query.addBindValue(now());
    if (!query.exec() || !transaction.commit()) {
        *error = QStringLiteral("the account could not be stored");
        return false;
    }
    return true;
}

// A missing playerId is the mark of a failed lookup, whether the name is unknown or the query
// failed; the hash is filled in either way, so callers must look at both.
Wallet::StoredPassword Wallet::storedPassword(const QString& name) const {
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral("SELECT id, salt, hash, iterations FROM players WHERE name = ? AND kind = 'real'"));
    query.addBindValue(name);
    if (!query.exec() || !query.next()) {
        // Checked like a real one, so a name's existence does not show in timing.
        static const PasswordHasher::Hash decoy = PasswordHasher::hash("decoy");
        return {std::nullopt, decoy};
    }
    StoredPassword stored;
    stored.playerId = query.value(0).toString();
    stored.hash.saltHex = query.value(1).toString().toStdString();
    stored.hash.hashHex = query.value(2).toString().toStdString();
    stored.hash.iterations = query.value(3).toInt();
    return stored;
}

// Example: at balance 5 (500000 units) a delta of -2.5 gives 250000, and the row records amount
// -250000 and balance 250000; a delta of -6 returns false before any write. If the ledger insert
// fails, the balance update has already run, and only the caller's rollback undoes it.
bool Wallet::post(const QString& playerId, const QString& gameId, const QString& kind, Money delta) {
    const auto current = player(playerId);
    if (!current)
        return false;
    const Money after = current->balance + delta;
    if (after < Money())
        return false;
    QSqlQuery update(database.connection());
    update.prepare(QStringLiteral("UPDATE players SET balance = ? WHERE id = ?"));
    update.addBindValue(static_cast<qlonglong>(after.units()));
    update.addBindValue(playerId);
    if (!update.exec() || update.numRowsAffected() != 1)
        return false;
    QSqlQuery entry(database.connection());
    entry.prepare(QStringLiteral(
        "INSERT INTO ledger (time, player_id, game_id, kind, amount, balance) VALUES (?, ?, ?, ?, ?, ?)"));
    entry.addBindValue(now());
    entry.addBindValue(playerId);
    entry.addBindValue(gameId.isNull() ? QStringLiteral("") : gameId);  // NOT NULL column
    entry.addBindValue(kind);
    entry.addBindValue(static_cast<qlonglong>(delta.units()));
    entry.addBindValue(static_cast<qlonglong>(after.units()));
    return entry.exec();
}

// Goes through post as a difference, so the ledger still adds up: from 10 to 4 writes an entry of
// -6 with balance 4. Setting the balance it already has writes an entry of 0.
bool Wallet::setBalance(const QString& playerId, Money amount) {
    const auto current = player(playerId);
    if (!current || amount < Money())
        return false;
    WalletDatabase::Transaction transaction(database);
    return post(playerId, QString(), QStringLiteral("set"), amount - current->balance) && transaction.commit();
}

bool Wallet::deposit(const QString& playerId, Money amount) {
    const auto current = player(playerId);
    // Zero is refused along with negative amounts, and free-play players cannot be credited this
    // way.
    if (!current || !current->realPlay || amount <= Money())
        return false;
    WalletDatabase::Transaction transaction(database);
    return post(playerId, QString(), QStringLiteral("deposit"), amount) && transaction.commit();
}

std::vector<LedgerEntry> Wallet::ledger(int limit, const QString& playerId) const {
    QSqlQuery query(database.connection());
    const QString filter = playerId.isEmpty() ? QString() : QStringLiteral(" WHERE player_id = ?");
    // Sorting by seq rather than time keeps entries of the same millisecond in the order they were
    // written. SQLite takes a negative limit as no limit.
    query.prepare(QStringLiteral("SELECT seq, time, player_id, game_id, kind, amount, balance FROM ledger%1"
                                 " ORDER BY seq DESC LIMIT ?")
                      .arg(filter));
    // Values bind by position, so the player id must be bound before the limit, and only when the
    // filter put its placeholder in.
    if (!playerId.isEmpty())
        query.addBindValue(playerId);
    query.addBindValue(limit);
    std::vector<LedgerEntry> out;
    // A failed query gives the same empty list as a ledger without entries.
    if (!query.exec())
        return out;
    while (query.next()) {
        LedgerEntry entry;
        entry.seq = query.value(0).toLongLong();
        entry.time = query.value(1).toString();
        entry.playerId = query.value(2).toString();
        entry.gameId = query.value(3).toString();
        entry.kind = query.value(4).toString();
        entry.amount = Money::fromUnits(query.value(5).toLongLong());
        entry.balance = Money::fromUnits(query.value(6).toLongLong());
        out.push_back(entry);
    }
    return out;
}

}  // namespace roulette::studio
