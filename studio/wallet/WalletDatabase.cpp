/*
 * Opens the wallet's SQLite file, brings its tables up to date and controls how writes reach the
 * disk. Opening registers a named Qt connection, applies the connection settings, creates missing
 * tables and indexes and then adds missing columns; later calls fetch that same connection by
 * name. Transaction and UnflushedCommits are scope guards on it: the first rolls back what was not
 * committed, the second relaxes flushing and then restores it. Since they act on one shared
 * connection, each affects all the work done there during its life.
 */
#include "wallet/WalletDatabase.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace roulette::studio {

namespace {

// Runs on every open, so each statement must do nothing when its object exists. IF NOT EXISTS
// leaves an existing table as it is, so a new column for a table already in use belongs in
// kAddedColumns. Money columns hold Money units, and UNIQUE on name still allows many free-play
// rows, since SQLite treats NULLs as distinct.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, kind TEXT NOT NULL, name TEXT UNIQUE, email TEXT,"
    " salt TEXT, hash TEXT, iterations INTEGER, balance INTEGER NOT NULL CHECK (balance >= 0), created TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),"
    " kind TEXT NOT NULL, created INTEGER NOT NULL, last_used INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS ledger (seq INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL,"
    " player_id TEXT NOT NULL REFERENCES players(id), game_id TEXT NOT NULL, kind TEXT NOT NULL,"
    " amount INTEGER NOT NULL, balance INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS bets (player_id TEXT NOT NULL REFERENCES players(id), game_id TEXT NOT NULL,"
    " batch TEXT NOT NULL, total INTEGER NOT NULL, answer_balance INTEGER NOT NULL, state TEXT NOT NULL,"
    " result INTEGER, payoff INTEGER NOT NULL DEFAULT 0, placed TEXT NOT NULL, settled TEXT,"
    " PRIMARY KEY (player_id, game_id))",
    "CREATE INDEX IF NOT EXISTS bets_by_game ON bets (game_id, state)",
    // For finding the free-play players idle longest (FreePlayerCap).
    "CREATE INDEX IF NOT EXISTS players_by_kind ON players (kind)",
    "CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions (player_id, last_used)",
    "CREATE INDEX IF NOT EXISTS ledger_by_player ON ledger (player_id, time)",
    "CREATE TABLE IF NOT EXISTS games (game_id TEXT PRIMARY KEY, result INTEGER NOT NULL, time TEXT NOT NULL)",
};

// Columns added after the first wallets were made: each added when its table lacks it.
struct AddedColumn {
    const char* table;
    const char* column;
    // SQLite adds a NOT NULL column only with a non-null default, which the rows already present
    // then take.
    const char* definition;
};
const AddedColumn kAddedColumns[] = {
    // Set once the player's client reached the game channel (FreePlayerCap keeps such players longer).
    {"players", "at_table", "INTEGER NOT NULL DEFAULT 0"},
    // The table's count of the game, which the player's history names it by.
    {"games", "game_number", "TEXT NOT NULL DEFAULT ''"},
};

// Column 1 of each table_info row is the column's name. A failed query counts as a missing column,
// so open goes on to the ALTER TABLE and reports an error if that fails.
bool hasColumn(QSqlQuery& query, const char* table, const char* column) {
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
        return false;
    while (query.next()) {
        if (query.value(1).toString() == QLatin1String(column))
            return true;
    }
    return false;
}

// Gives each object its own connection name ("wallet-0", "wallet-1"), as Qt replaces a connection
// when a name is reused. Only uniqueness matters, so relaxed ordering is enough.
QAtomicInt connectionCount;

// Every commit waits until the disk has it, unless UnflushedCommits says otherwise.
const QString kFlushedCommits = QStringLiteral("PRAGMA synchronous=FULL");

}  // namespace

WalletDatabase::WalletDatabase()
    : connectionName(QStringLiteral("wallet-%1").arg(connectionCount.fetchAndAddRelaxed(1))) {}

WalletDatabase::~WalletDatabase() {
    if (QSqlDatabase::contains(connectionName)) {
        // The handle is a temporary that is gone at the end of this statement; Qt wants no handle
        // left when the connection is removed. Passing false keeps the lookup from opening a
        // closed connection.
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
}

bool WalletDatabase::open(const QString& path, QString* error) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = QStringLiteral("cannot open the wallet %1: %2").arg(path, db.lastError().text());
        return false;
    }
    QSqlQuery query(db);
    // SQLite keeps foreign_keys and synchronous per connection, not in the file, so they must be
    // set on every open; without the former the REFERENCES clauses would not be enforced.
    const QStringList setup = {QStringLiteral("PRAGMA journal_mode=WAL"), kFlushedCommits,
                               QStringLiteral("PRAGMA foreign_keys=ON")};
    for (const QString& statement : setup) {
        if (!query.exec(statement)) {
            *error = QStringLiteral("wallet setup failed: %1").arg(query.lastError().text());
            return false;
        }
    }
    for (const char* statement : kSchema) {
        if (!query.exec(QString::fromLatin1(statement))) {
            *error = QStringLiteral("wallet schema failed: %1").arg(query.lastError().text());
            return false;
        }
    }
    // Comes after the schema loop, because the tables must exist before they can be altered; a new
    // file gets these columns here too.
    for (const AddedColumn& added : kAddedColumns) {
        if (hasColumn(query, added.table, added.column))
            continue;
        if (!query.exec(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(QLatin1String(added.table), QLatin1String(added.column), QLatin1String(added.definition)))) {
            *error = QStringLiteral("wallet schema failed: %1").arg(query.lastError().text());
            return false;
        }
    }
    return true;
}

QSqlDatabase WalletDatabase::connection() const {
    return QSqlDatabase::database(connectionName, false);
}

// SQLite does not nest BEGIN: a Transaction made while another is open is left inactive, so its
// commit returns false and its destructor leaves the outer one alone.
WalletDatabase::Transaction::Transaction(const WalletDatabase& owner)
    : database(owner), active(owner.connection().transaction()) {}

WalletDatabase::Transaction::~Transaction() {
    if (active)
        database.connection().rollback();
}

// SQLite refuses to change this setting inside a transaction, hence no use within one. In WAL mode
// NORMAL skips the sync at each commit.
WalletDatabase::UnflushedCommits::UnflushedCommits(const WalletDatabase& owner) : database(owner) {
    (void)QSqlQuery(owner.connection()).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

// Sets full flushing rather than the earlier value, so when guards overlap the first to end
// restores it for both.
WalletDatabase::UnflushedCommits::~UnflushedCommits() {
    (void)QSqlQuery(database.connection()).exec(kFlushedCommits);
}

bool WalletDatabase::Transaction::commit() {
    if (!active)
        return false;
    // Cleared so that the destructor does not roll back after the commit; a second call returns
    // false without touching the database.
    active = false;
    return database.connection().commit();
}

}  // namespace roulette::studio
