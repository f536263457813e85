#pragma once

#include <QString>

class QSqlDatabase;

namespace roulette::studio {

// The studio's SQLite file: players, sessions, the ledger, bets and games. Opened once per
// process with its own connection name; every write goes through a transaction that the
// caller holds (Transaction below), with synchronous commits so a crash loses nothing that
// was answered; UnflushedCommits marks the few writes a crash may lose.
class WalletDatabase {
public:
    WalletDatabase();
    ~WalletDatabase();
    WalletDatabase(const WalletDatabase&) = delete;
    WalletDatabase& operator=(const WalletDatabase&) = delete;

    // Opens (creating when missing) the file and its tables. False with `error` set on failure.
    [[nodiscard]] bool open(const QString& path, QString* error);
    [[nodiscard]] QSqlDatabase connection() const;
    [[nodiscard]] const QString& name() const { return connectionName; }

    // One transaction; rolled back unless commit() succeeds before it goes out of scope.
    class Transaction {
    public:
        explicit Transaction(const WalletDatabase& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        [[nodiscard]] bool commit();
        // Whether the transaction began (and is not yet committed).
        [[nodiscard]] bool isOpen() const { return active; }

    private:
        const WalletDatabase& database;
        bool active;
    };

    // While it lives, commits do not wait for the disk (they reach it with the next flushed
    // commit, or a checkpoint); for writes a crash may lose. Not within a Transaction.
    class UnflushedCommits {
    public:
        explicit UnflushedCommits(const WalletDatabase& database);
        ~UnflushedCommits();
        UnflushedCommits(const UnflushedCommits&) = delete;
        UnflushedCommits& operator=(const UnflushedCommits&) = delete;

    private:
        const WalletDatabase& database;
    };

private:
    QString connectionName;
};

}  // namespace roulette::studio
