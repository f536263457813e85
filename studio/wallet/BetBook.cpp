/*
 * Takes bets into the database and later pays them out, keeping the bets and games tables in step
 * with the wallet's ledger. A bet row enters as 'open' with its stake debited, and close() moves
 * it to 'settled' or 'refunded', the two states the history reads. settle(), cancel() and
 * refundUnfinished() all end in close(), so a win and a refund follow one path. take() expects the
 * caller to hold a transaction; place() opens one around it. Cancelled games carry the result -1
 * throughout.
 */
#include "wallet/BetBook.h"

#include "game/ResultKey.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"

#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace roulette::studio {

namespace {

// Has no default case, so a compiler can warn when a new Problem is left without an id.
const char* problemId(BetBatch::Problem problem) {
    switch (problem) {
        case BetBatch::Problem::None:
            return "";
        case BetBatch::Problem::BelowMinimum:
            return BetBook::kBelowMinimum;
        case BetBatch::Problem::OverInsideMaximum:
            return BetBook::kOverInsideMaximum;
        case BetBatch::Problem::OverOutsideMaximum:
            return BetBook::kOverOutsideMaximum;
        case BetBatch::Problem::OverTableMaximum:
            return BetBook::kOverTableMaximum;
    }
    // Reached only by a value outside the enumerators.
    return BetBook::kServerFault;
}

// What close() needs of a bet row, copied out of the query before any row is written.
struct OpenBet {
    QString playerId;
    QString batch;
    Money total;
};

}  // namespace

// The database and the wallet are held by reference and must outlive the book; the rules are the
// book's own copy.
BetBook::BetBook(WalletDatabase& db, Wallet& owner, TableRules tableRules)
    : database(db), wallet(owner), rules(std::move(tableRules)) {}

BetBook::Outcome BetBook::place(const QString& playerId, const QString& gameId, const BetBatch& batch,
                                const GameWindow& window) {
    // A refusal is committed too: take() has then written nothing or undone its savepoint. When
    // the commit fails, the outcome is discarded, because an accepted bet may be reported only
    // once it is stored.
    WalletDatabase::Transaction transaction(database);
    if (!transaction.isOpen())
        return {QString::fromLatin1(kServerFault), {}};
    const Outcome outcome = take(playerId, gameId, batch, window);
    if (!transaction.commit())
        return {QString::fromLatin1(kServerFault), {}};
    return outcome;
}

// The checks run from the cheapest answer to the write: a repeat first, then the game window, the
// table rules and the balance. Nothing is written until all have passed, so the early returns need
// no undo.
BetBook::Outcome BetBook::take(const QString& playerId, const QString& gameId, const BetBatch& batch,
                               const GameWindow& window) {
    const QString canonical = QString::fromStdString(batch.canonical());
    QSqlQuery existing(database.connection());
    existing.prepare(QStringLiteral("SELECT batch, answer_balance FROM bets WHERE player_id = ? AND game_id = ?"));
    existing.addBindValue(playerId);
    existing.addBindValue(gameId);
    // Looked up before the window is checked, so a repeat that arrives after betting closed still
    // gets its first answer. With a balance of 100 and a batch "20=5&48=10", the row keeps 85, and
    // the repeat answers 85 whatever the balance is by then.
    if (existing.exec() && existing.next()) {
        if (existing.value(0).toString() == canonical) {
            return {QString(), Money::fromUnits(existing.value(1).toLongLong())};
        }
        return {QString::fromLatin1(kAlreadyAccepted), {}};
    }
    // An empty id is refused by itself, since it would otherwise equal the empty id of a window
    // without a game.
    if (gameId.isEmpty() || gameId != window.gameId || !window.bettingOpen)
        return {QString::fromLatin1(kTooLate), {}};
    if (const auto problem = batch.check(rules); problem != BetBatch::Problem::None) {
        return {QString::fromLatin1(problemId(problem)), {}};
    }
    const auto player = wallet.player(playerId);
    if (!player)
        return {QString::fromLatin1(kServerFault), {}};
    const Money total = batch.total();
    if (player->balance < total)
        return {QString::fromLatin1(kInsufficientFunds), {}};

    QSqlQuery savepoint(database.connection());
    if (!savepoint.exec(QStringLiteral("SAVEPOINT batch")))
        return {QString::fromLatin1(kServerFault), {}};
    // In SQLite, ROLLBACK TO undoes the changes but keeps the savepoint open; the RELEASE then
    // removes it, so the next batch in the same transaction starts at the outer level.
    const auto undo = [&savepoint] {
        (void)savepoint.exec(QStringLiteral("ROLLBACK TO batch"));
        (void)savepoint.exec(QStringLiteral("RELEASE batch"));
        return Outcome{QString::fromLatin1(kServerFault), {}};
    };
    // The debit is posted as a negative amount, so the ledger entries of a player add up with
    // their signs.
    if (!wallet.post(playerId, gameId, QStringLiteral("bet"), Money() - total))
        return undo();
    // Worked out from the balance the funds check used, and stored as answer_balance for repeats.
    const Money after = player->balance - total;
    QSqlQuery insert(database.connection());
    insert.prepare(
        QStringLiteral("INSERT INTO bets (player_id, game_id, batch, total, answer_balance, state, placed)"
                       " VALUES (?, ?, ?, ?, ?, 'open', ?)"));
    insert.addBindValue(playerId);
    insert.addBindValue(gameId);
    insert.addBindValue(canonical);
    insert.addBindValue(static_cast<qlonglong>(total.units()));
    insert.addBindValue(static_cast<qlonglong>(after.units()));
    insert.addBindValue(Wallet::now());
    // The savepoint is released only after the insert succeeded; a failure of either takes the
    // debit back as well.
    if (!insert.exec() || !savepoint.exec(QStringLiteral("RELEASE batch")))
        return undo();
    return {QString(), after};
}

void BetBook::settle(const QString& gameId, int number, const QString& gameNumber) {
    close(gameId, gameNumber, number, false);
}

void BetBook::cancel(const QString& gameId, const QString& gameNumber) {
    close(gameId, gameNumber, -1, true);
}

// Only 'open' rows are selected and each leaves that state here, so closing a game a second time
// finds no bets to credit. For a cancelled game `number` is -1 and serves only as the stored
// result.
void BetBook::close(const QString& gameId, const QString& gameNumber, int number, bool cancelled) {
    WalletDatabase::Transaction transaction(database);
    // Read completely before the loop, which updates the same rows the query selects on.
    std::vector<OpenBet> open;
    QSqlQuery select(database.connection());
    select.prepare(QStringLiteral("SELECT player_id, batch, total FROM bets WHERE game_id = ? AND state = 'open'"));
    select.addBindValue(gameId);
    if (select.exec()) {
        while (select.next()) {
            open.push_back({select.value(0).toString(), select.value(1).toString(),
                            Money::fromUnits(select.value(2).toLongLong())});
        }
    }
    for (const OpenBet& bet : open) {
        Money payoff = bet.total;
        if (!cancelled) {
            const auto batch = BetBatch::fromCanonical(bet.batch.toStdString());
            // The stored text is parsed again to find the winning spots: a stake of 10 on a
            // straight-up that wins gives 10 × 36 = 360, stake included, and a batch with no
            // winning spot gives zero. Text that no longer parses gives back the total stake.
            payoff = batch ? batch->winnings(number) : bet.total;
        }
        // A losing bet gets no ledger entry, yet its row is still updated below with a payoff of
        // zero.
        if (!payoff.isZero() &&
            !wallet.post(bet.playerId, gameId, cancelled ? QStringLiteral("refund") : QStringLiteral("win"), payoff)) {
            std::fprintf(stderr, "roulette-studio: settling game %s failed\n", qPrintable(gameId));
            return;
        }
        QSqlQuery update(database.connection());
        update.prepare(
            QStringLiteral("UPDATE bets SET state = ?, result = ?, payoff = ?, settled = ?"
                           " WHERE player_id = ? AND game_id = ?"));
        update.addBindValue(cancelled ? QStringLiteral("refunded") : QStringLiteral("settled"));
        update.addBindValue(number);
        update.addBindValue(static_cast<qlonglong>(payoff.units()));
        update.addBindValue(Wallet::now());
        update.addBindValue(bet.playerId);
        update.addBindValue(gameId);
        if (!update.exec())
            return;
    }
    // Runs even when the game had no open bets, so recentResults() also lists games nobody bet on.
    recordGame(gameId, gameNumber, number);
    if (!transaction.commit())
        std::fprintf(stderr, "roulette-studio: settling game %s failed\n", qPrintable(gameId));
}

void BetBook::recordGame(const QString& gameId, const QString& gameNumber, int result) {
    QSqlQuery insert(database.connection());
    insert.prepare(
        QStringLiteral("INSERT OR REPLACE INTO games (game_id, result, time, game_number) VALUES (?, ?, ?, ?)"));
    insert.addBindValue(gameId);
    insert.addBindValue(result);
    insert.addBindValue(Wallet::now());
    insert.addBindValue(gameNumber);
    (void)insert.exec();
}

// The ids are collected first because cancel() opens its own transaction and changes the rows this
// query reads. DISTINCT gives one cancel() per game, which refunds all its open bets. The table's
// count is not known here and is recorded empty.
void BetBook::refundUnfinished() {
    QSqlQuery select(database.connection());
    std::vector<QString> games;
    if (select.exec(QStringLiteral("SELECT DISTINCT game_id FROM bets WHERE state = 'open'"))) {
        while (select.next())
            games.push_back(select.value(0).toString());
    }
    for (const QString& game : games)
        cancel(game);
}

std::vector<BetBook::HistoryItem> BetBook::history(const QString& playerId, int limit) const {
    QSqlQuery query(database.connection());
    // The LEFT JOIN keeps a bet whose game has no row in games; its gameNumber then comes out
    // empty. The rowid settles the order of bets placed at the same time.
    query.prepare(
        QStringLiteral("SELECT bets.placed, bets.game_id, bets.total, bets.payoff, bets.result, bets.state,"
                       " games.game_number FROM bets LEFT JOIN games ON games.game_id = bets.game_id"
                       " WHERE bets.player_id = ? AND bets.state != 'open'"
                       " ORDER BY bets.placed DESC, bets.rowid DESC LIMIT ?"));
    query.addBindValue(playerId);
    query.addBindValue(limit);
    std::vector<HistoryItem> out;
    if (!query.exec())
        return out;
    while (query.next()) {
        HistoryItem item;
        item.time = query.value(0).toString();
        item.gameId = query.value(1).toString();
        item.gameNumber = query.value(6).toString();
        item.resultKey = ResultKey::forGame(item.gameId);
        item.stake = Money::fromUnits(query.value(2).toLongLong());
        item.payoff = Money::fromUnits(query.value(3).toLongLong());
        // The state decides here, so a refunded bet shows -1 regardless of the number stored with
        // it.
        item.result = query.value(5).toString() == QLatin1String("refunded") ? -1 : query.value(4).toInt();
        out.push_back(item);
    }
    return out;
}

std::vector<BetBook::GameResult> BetBook::recentResults(int count, Games games) const {
    QSqlQuery query(database.connection());
    // Zero is a number of the wheel and stays in; only the -1 of cancelled games falls out.
    const QString settledOnly = games == Games::Settled ? QStringLiteral(" WHERE result >= 0") : QString();
    // Newest means recorded last: the order follows the rowid, not the time column.
    query.prepare(QStringLiteral("SELECT game_id, result FROM games") + settledOnly +
                  QStringLiteral(" ORDER BY rowid DESC LIMIT ?"));
    query.addBindValue(count);
    std::vector<GameResult> out;
    if (!query.exec())
        return out;
    while (query.next()) {
        const QString gameId = query.value(0).toString();
        out.push_back({gameId, ResultKey::forGame(gameId), query.value(1).toInt()});
    }
    return out;
}

}  // namespace roulette::studio
