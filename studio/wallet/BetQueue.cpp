/*
 * Collects batches and takes them together on a timer turn or a direct flush(). Outcomes are held
 * back in arrival order until the commit is decided, then handed out by index.
 */
#include "wallet/BetQueue.h"

#include "wallet/WalletDatabase.h"

namespace roulette::studio {

BetQueue::BetQueue(WalletDatabase& db, BetBook& book, Scheduler& clock)
    : database(db), bets(book), turn(clock, Milliseconds(0), 1) {
    turn.onTimer = [this] { flush(); };
}

void BetQueue::submit(const QString& playerId, const QString& gameId, const BetBatch& batch, const GameWindow& window,
                      Answer answer) {
    pending.push_back({playerId, gameId, batch, window, std::move(answer)});
    if (!turn.running())
        turn.start();
}

void BetQueue::flush() {
    // A direct flush() may come before the timer fires; stopping it lets the next submit() start a
    // new turn.
    turn.stop();
    std::vector<Pending> taken;
    // The queue is emptied before any answer runs, so an answer that calls submit() adds to a
    // fresh list, not the one being walked.
    taken.swap(pending);
    if (taken.empty())
        return;
    std::vector<BetBook::Outcome> outcomes;
    outcomes.reserve(taken.size());
    {
        WalletDatabase::Transaction transaction(database);
        for (const Pending& batch : taken) {
            outcomes.push_back(transaction.isOpen() ? bets.take(batch.playerId, batch.gameId, batch.batch, batch.window)
                                                    : BetBook::Outcome{QString::fromLatin1(BetBook::kServerFault), {}});
        }
        if (transaction.isOpen() && !transaction.commit()) {
            for (BetBook::Outcome& outcome : outcomes) {
                // Refused batches keep their own error.
                if (outcome.errorId.isEmpty())
                    outcome = {QString::fromLatin1(BetBook::kServerFault), {}};
            }
        }
    }
    for (std::size_t i = 0; i < taken.size(); ++i)
        taken[i].answer(outcomes[i]);
}

}  // namespace roulette::studio
