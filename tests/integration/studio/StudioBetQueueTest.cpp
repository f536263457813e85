// Place-bets batches that arrive together are taken in one transaction and answered once it is
// committed: each accepted batch debited exactly once, a repeated batch answered as the first
// time, a refused one not debited, and nothing answered as taken that the file does not hold.
// Runs the studio's wallet on a real SQLite file, the queue's turn on virtual time.

#include "app/FreshProcess.h"
#include "platform/testing/VirtualScheduler.h"
#include "wallet/BetBatch.h"
#include "wallet/BetBook.h"
#include "wallet/BetQueue.h"
#include "wallet/TableRules.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace roulette::test {
namespace {

using namespace roulette::studio;

const QString kGame = QStringLiteral("g1");
const GameWindow kOpen{kGame, true};

BetBatch batchOf(const char* spot, const char* amount) {
    const auto batch = BetBatch::parse({{spot, amount}});
    EXPECT_TRUE(batch);
    return *batch;
}

class StudioBetQueue : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QString error;
        ASSERT_TRUE(database.open(path(), &error)) << error.toStdString();
        ASSERT_TRUE(reader.open(path(), &error)) << error.toStdString();
    }

    QString path() const { return folder.filePath(QStringLiteral("wallet.sqlite")); }

    // Submits the batch; its answers are collected under `key`.
    void submit(const QString& key, const QString& playerId, const BetBatch& batch, const GameWindow& window = kOpen) {
        queue.submit(playerId, kGame, batch, window, [this, key, playerId](const BetBook::Outcome& outcome) {
            answers[key].push_back(outcome);
            // Answered only once committed: another connection to the file already sees it.
            debitsSeenAtAnswer[key] = debits(readerWallet, playerId);
        });
    }

    static int debits(const Wallet& from, const QString& playerId) {
        int count = 0;
        for (const LedgerEntry& entry : from.ledger(100, playerId))
            count += entry.kind == QLatin1String("bet") && entry.gameId == kGame ? 1 : 0;
        return count;
    }

    FreshProcess fresh;
    QTemporaryDir folder;
    WalletDatabase database;
    WalletDatabase reader;
    Wallet wallet{database, Money::whole(1000)};
    Wallet readerWallet{reader, Money::whole(1000)};
    BetBook bets{database, wallet, TableRules::standard()};
    VirtualScheduler clock;
    BetQueue queue{database, bets, clock};
    std::map<QString, std::vector<BetBook::Outcome>> answers;
    std::map<QString, int> debitsSeenAtAnswer;
};

TEST_F(StudioBetQueue, BatchesArrivingTogetherAreEachDebitedOnceAndAnsweredAfterTheirCommit) {
    std::vector<QString> players;
    for (int i = 0; i < 20; ++i)
        players.push_back(wallet.createFreePlayer({}));
    for (int i = 0; i < 20; ++i)
        submit(QString::number(i), players[static_cast<std::size_t>(i)], batchOf("48", "5"));
    submit(QStringLiteral("again"), players[0], batchOf("48", "5"));  // the same GET twice
    submit(QStringLiteral("other"), players[1], batchOf("49", "5"));  // a second batch
    const QString late = wallet.createFreePlayer({});
    submit(QStringLiteral("late"), late, batchOf("48", "5"), {kGame, false});  // came after the close
    const QString poor = wallet.createFreePlayer({});
    ASSERT_TRUE(wallet.setBalance(poor, Money::whole(3)));
    submit(QStringLiteral("poor"), poor, batchOf("48", "5"));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(queue.waiting(), 24);

    clock.runPending();
    EXPECT_EQ(queue.waiting(), 0);
    for (int i = 0; i < 20; ++i) {
        const QString key = QString::number(i);
        ASSERT_EQ(answers[key].size(), 1u) << i;
        EXPECT_TRUE(answers[key][0].errorId.isEmpty()) << i;
        EXPECT_EQ(answers[key][0].balance, Money::whole(995)) << i;
        EXPECT_EQ(debitsSeenAtAnswer[key], 1) << i;
        EXPECT_EQ(debits(wallet, players[static_cast<std::size_t>(i)]), 1) << i;
    }
    ASSERT_EQ(answers[QStringLiteral("again")].size(), 1u);
    EXPECT_TRUE(answers[QStringLiteral("again")][0].errorId.isEmpty());
    EXPECT_EQ(answers[QStringLiteral("again")][0].balance, Money::whole(995));
    ASSERT_EQ(answers[QStringLiteral("other")].size(), 1u);
    EXPECT_EQ(answers[QStringLiteral("other")][0].errorId, BetBook::kAlreadyAccepted);
    ASSERT_EQ(answers[QStringLiteral("late")].size(), 1u);
    EXPECT_EQ(answers[QStringLiteral("late")][0].errorId, BetBook::kTooLate);
    EXPECT_EQ(debits(wallet, late), 0);
    ASSERT_EQ(answers[QStringLiteral("poor")].size(), 1u);
    EXPECT_EQ(answers[QStringLiteral("poor")][0].errorId, BetBook::kInsufficientFunds);
    EXPECT_EQ(debits(wallet, poor), 0);
    EXPECT_EQ(wallet.player(poor)->balance, Money::whole(3));

    // A later turn answers nothing twice.
    clock.advance(1000);
    EXPECT_EQ(answers[QStringLiteral("0")].size(), 1u);
}

TEST_F(StudioBetQueue, AFlushBeforeTheResultLetsTheSettlementPayEveryWaitingBatch) {
    const QString red = wallet.createFreePlayer({});
    const QString black = wallet.createFreePlayer({});
    submit(QStringLiteral("red"), red, batchOf("48", "5"));
    submit(QStringLiteral("black"), black, batchOf("49", "5"));
    queue.flush();
    bets.settle(kGame, 1);  // 1 is red
    EXPECT_EQ(wallet.player(red)->balance, Money::whole(1005));
    EXPECT_EQ(wallet.player(black)->balance, Money::whole(995));
    clock.runPending();
    EXPECT_EQ(answers[QStringLiteral("red")].size(), 1u);
    EXPECT_EQ(answers[QStringLiteral("black")].size(), 1u);
}

TEST_F(StudioBetQueue, WithoutItsTransactionEveryBatchIsAnsweredAFaultAndNothingIsDebited) {
    const QString player = wallet.createFreePlayer({});
    submit(QStringLiteral("a"), player, batchOf("48", "5"));
    submit(QStringLiteral("b"), player, batchOf("48", "5"));
    {
        // A transaction already open on the connection: the queue's own cannot begin.
        WalletDatabase::Transaction held(database);
        ASSERT_TRUE(held.isOpen());
        clock.runPending();
    }
    for (const char* key : {"a", "b"}) {
        ASSERT_EQ(answers[QString::fromLatin1(key)].size(), 1u) << key;
        EXPECT_EQ(answers[QString::fromLatin1(key)][0].errorId, BetBook::kServerFault) << key;
    }
    EXPECT_EQ(debits(wallet, player), 0);
    EXPECT_EQ(wallet.player(player)->balance, Money::whole(1000));
}

}  // namespace
}  // namespace roulette::test
