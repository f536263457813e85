#pragma once

#include "platform/Timer.h"
#include "wallet/BetBook.h"

#include <QString>

#include <functional>
#include <vector>

namespace roulette {
class Scheduler;
}

namespace roulette::studio {

class WalletDatabase;

// Place-bets batches that arrive together, taken in one transaction, so a full table's bets
// sent in the same second cost one disk flush instead of one each. A batch waits at most
// until the scheduler's next turn (or a flush()); then every waiting batch is taken in arrival
// order (BetBook::take: checks, debit and bet in a savepoint of its own), the transaction is
// committed once, and only then is each batch answered: with its outcome, or, when the commit
// fails, an accepted one with BetBook::kServerFault (nothing of it was written). Each answer is
// called exactly once. A batch is judged by the game window it arrived in.
class BetQueue {
public:
    using Answer = std::function<void(const BetBook::Outcome&)>;

    BetQueue(WalletDatabase& database, BetBook& bets, Scheduler& clock);

    void submit(const QString& playerId, const QString& gameId, const BetBatch& batch, const GameWindow& window,
                Answer answer);
    // Takes and answers every waiting batch now; a game is settled or cancelled only after it,
    // so the settlement sees every batch that arrived while betting was open.
    void flush();

    [[nodiscard]] int waiting() const { return static_cast<int>(pending.size()); }

private:
    struct Pending {
        QString playerId;
        QString gameId;
        BetBatch batch;
        GameWindow window;
        Answer answer;
    };

    WalletDatabase& database;
    BetBook& bets;
    Timer turn;
    std::vector<Pending> pending;
};

}  // namespace roulette::studio
