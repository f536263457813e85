#pragma once

#include "wallet/BetBatch.h"
#include "wallet/Money.h"
#include "wallet/TableRules.h"

#include <QString>

#include <vector>

namespace roulette::studio {

class Wallet;
class WalletDatabase;

// The table's game as the wallet sees it when a batch arrives.
struct GameWindow {
    QString gameId;
    bool bettingOpen = false;
};

// Bets of players on games: acceptance, settlement, refunds, and the histories built from
// them. One batch per player and game: the same batch again answers as the first time and
// debits nothing (a GET may reach the server more than once); another batch for a game
// whose bets were taken is refused. A debit and its bet are one transaction, and so are a
// game's settlement and its credits.
class BetBook {
public:
    // Error ids of the place-bets answer.
    static constexpr const char* kTooLate = "1007";
    static constexpr const char* kBelowMinimum = "1013";
    static constexpr const char* kOverInsideMaximum = "1009";
    static constexpr const char* kOverOutsideMaximum = "1010";
    static constexpr const char* kOverTableMaximum = "1012";
    static constexpr const char* kInsufficientFunds = "10104";
    static constexpr const char* kAlreadyAccepted = "10006";
    static constexpr const char* kServerFault = "1011";

    struct Outcome {
        QString errorId;  // empty when the batch was taken
        Money balance;    // the balance after the debit, when taken
    };

    struct HistoryItem {
        QString time;
        QString gameId;
        QString gameNumber;  // the table's count of the game, as its players saw it (empty when unknown)
        QString resultKey;   // the key of the game's result (ResultKey)
        Money stake;
        Money payoff;
        int result = -1;  // -1 for a cancelled game
    };

    struct GameResult {
        QString gameId;
        QString resultKey;  // the key of the game's result (ResultKey)
        int result = -1;    // -1 for a cancelled game
    };

    BetBook(WalletDatabase& database, Wallet& wallet, TableRules rules);

    // Takes the batch in a transaction of its own.
    [[nodiscard]] Outcome place(const QString& playerId, const QString& gameId, const BetBatch& batch,
                                const GameWindow& window);
    // Takes the batch within a transaction the caller holds and commits (BetQueue), in a
    // savepoint of its own: a batch that fails leaves nothing of it and the others untouched.
    [[nodiscard]] Outcome take(const QString& playerId, const QString& gameId, const BetBatch& batch,
                               const GameWindow& window);
    // Credits stake × payout of every winning spot of the game's open bets and records the game
    // with the table's count of it (`gameNumber`, which the history gives the player).
    void settle(const QString& gameId, int number, const QString& gameNumber = {});
    // Refunds the game's open bets and records the game as cancelled.
    void cancel(const QString& gameId, const QString& gameNumber = {});
    // Refunds every bet still open: a restarted studio never finishes the games it ran before.
    void refundUnfinished();

    // The player's settled and refunded games, newest first.
    [[nodiscard]] std::vector<HistoryItem> history(const QString& playerId, int limit) const;
    // Which games a list of results holds.
    enum class Games { All, Settled };  // Settled leaves cancelled games out
    // The table's last `count` games (of the kind asked), newest first.
    [[nodiscard]] std::vector<GameResult> recentResults(int count, Games games = Games::All) const;

    [[nodiscard]] const TableRules& tableRules() const { return rules; }

private:
    void close(const QString& gameId, const QString& gameNumber, int number, bool cancelled);
    void recordGame(const QString& gameId, const QString& gameNumber, int result);

    WalletDatabase& database;
    Wallet& wallet;
    TableRules rules;
};

}  // namespace roulette::studio
