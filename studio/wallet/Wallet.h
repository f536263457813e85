#pragma once

#include "security/PasswordHasher.h"
#include "wallet/FreePlayerCap.h"
#include "wallet/Money.h"

#include <QString>

#include <optional>
#include <vector>

namespace roulette::studio {

class WalletDatabase;

struct PlayerRecord {
    QString id;
    QString name;  // the account name; empty for a free-play player
    bool realPlay = false;
    Money balance;
    bool atTable = false;  // its client has reached the game channel
};

struct LedgerEntry {
    qint64 seq = 0;
    QString time;
    QString playerId;
    QString gameId;
    QString kind;   // "grant", "bet", "win", "refund", "deposit", "set"
    Money amount;   // signed change
    Money balance;  // balance after the change
};

// Players and their money. Every change of a balance is one row of the ledger written in
// the same transaction as the balance, so the ledger always explains the balance. Balances
// never go below 0 (the database refuses it too). Free-play players are kept to a number
// (FreePlayerCap): the idle ones make room for new ones, whole.
class Wallet {
public:
    Wallet(WalletDatabase& database, Money freePlayBalance, int freePlayerCap = FreePlayerCap::kDefaultCap);

    [[nodiscard]] std::optional<PlayerRecord> player(const QString& id) const;
    [[nodiscard]] std::optional<PlayerRecord> accountByName(const QString& name) const;

    // A new free-play player holding the free balance; its id, or empty when there is no
    // room for one (every free-play player is active) or the database failed.
    [[nodiscard]] QString createFreePlayer(const QString& email);
    // Notes that the player's client reached the game channel (FreePlayerCap keeps it longer).
    void markAtTable(const QString& playerId);
    // A new real-play account with the password kept only as a salted hash; false with
    // `error` when the name is taken or not usable (blanks around it, control characters).
    [[nodiscard]] bool addAccount(const QString& name, const QString& password, QString* error);
    // addAccount in two steps, so the hashing between them can run on another thread:
    // whether the name and password would be taken, then storing the account with the hash
    // (the name is checked again, it may have been taken meanwhile).
    [[nodiscard]] bool canAddAccount(const QString& name, const QString& password, QString* error) const;
    [[nodiscard]] bool storeAccount(const QString& name, const PasswordHasher::Hash& hash, QString* error);
    // What a password check of the account `name` compares with: its player id and stored
    // hash; for an unknown name no id and a decoy hash, so the check costs the same time.
    // The check itself (PasswordHasher::verify) may run on any thread.
    struct StoredPassword {
        std::optional<QString> playerId;
        PasswordHasher::Hash hash;
    };
    [[nodiscard]] StoredPassword storedPassword(const QString& name) const;

    // Sets the balance to `amount` (a "set" entry for the difference). False for an unknown player.
    [[nodiscard]] bool setBalance(const QString& playerId, Money amount);
    // Adds `amount` above 0 to a real-play account ("deposit"). False otherwise.
    [[nodiscard]] bool deposit(const QString& playerId, Money amount);

    // Within a transaction the caller holds: changes the balance by `delta` and writes the
    // ledger row. False (nothing written) when the player is unknown or the balance would
    // fall below 0.
    [[nodiscard]] bool post(const QString& playerId, const QString& gameId, const QString& kind, Money delta);

    // The latest entries, newest first; only one player's when `playerId` is not empty.
    [[nodiscard]] std::vector<LedgerEntry> ledger(int limit, const QString& playerId = {}) const;

    [[nodiscard]] static QString now();
    // True when the name holds no control character, unpaired surrogate or non-character.
    [[nodiscard]] static bool isPrintableName(const QString& name);

private:
    [[nodiscard]] std::optional<PlayerRecord> findPlayer(const QString& column, const QString& value) const;
    [[nodiscard]] QString newPlayerId(const QString& prefix) const;
    [[nodiscard]] bool usableName(const QString& name, QString* error) const;

    WalletDatabase& database;
    Money freeBalance;
    FreePlayerCap freePlayers;
};

}  // namespace roulette::studio
