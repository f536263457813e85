// The studio's wallet taking place-bets batches in process: parse and check of the batch, the
// debit and the bet in one SQLite transaction with synchronous commits, as the casino web
// server runs it for every player's request.
#include "wallet/BetBatch.h"
#include "wallet/BetBook.h"
#include "wallet/Money.h"
#include "wallet/TableRules.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"

#include "tables/BetSpotCatalogue.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace roulette::bench {
namespace {

using namespace roulette::studio;
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs typicalRound() {
    return {{"2", "5"}, {"9", "5"}, {"19", "5"}, {"36", "5"}, {"52", "10"}, {"109", "10"}, {"43", "25"}, {"48", "25"}};
}

Pairs fullTable() {
    Pairs pairs;
    for (int index : BetSpotCatalogue::spotIndices()) {
        pairs.emplace_back(std::to_string(index), "6");  // at or above every minimum
    }
    return pairs;
}

// A wallet in a new database file under the temporary directory, with one rich player.
struct StudioWallet {
    QTemporaryDir directory;
    WalletDatabase database;
    std::unique_ptr<Wallet> wallet;
    std::unique_ptr<BetBook> book;
    QString player;

    bool open() {
        QString error;
        if (!directory.isValid() || !database.open(directory.filePath(QStringLiteral("wallet.sqlite")), &error)) {
            return false;
        }
        wallet = std::make_unique<Wallet>(database, Money::whole(1000));
        book = std::make_unique<BetBook>(database, *wallet, TableRules::standard());
        player = wallet->createFreePlayer(QStringLiteral("bench@studio.test"));
        return !player.isEmpty() && wallet->setBalance(player, Money::whole(100'000'000));
    }
};

// One accepted batch per iteration, each for a new game.
void walletPlaceBets(benchmark::State& state, const Pairs& pairs) {
    StudioWallet studio;
    if (!studio.open()) {
        state.SkipWithError("the wallet database did not open");
        return;
    }
    const auto batch = BetBatch::parse(pairs);
    if (!batch) {
        state.SkipWithError("the batch did not parse");
        return;
    }
    int game = 0;
    for (auto _ : state) {
        const QString gameId = QStringLiteral("g%1").arg(++game);
        const BetBook::Outcome outcome = studio.book->place(studio.player, gameId, *batch, {gameId, true});
        if (!outcome.errorId.isEmpty()) {
            state.SkipWithError(("batch refused: " + outcome.errorId.toStdString()).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(walletPlaceBets, TypicalRound, typicalRound())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(walletPlaceBets, FullTable, fullTable())->Unit(benchmark::kMicrosecond);

// The same request again, as a retried GET brings it: answered from the stored bet.
void walletRepeatedBatch(benchmark::State& state) {
    StudioWallet studio;
    const auto batch = BetBatch::parse(typicalRound());
    if (!studio.open() || !batch ||
        !studio.book->place(studio.player, QStringLiteral("g1"), *batch, {QStringLiteral("g1"), true})
             .errorId.isEmpty()) {
        state.SkipWithError("the first batch was not taken");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            studio.book->place(studio.player, QStringLiteral("g1"), *batch, {QStringLiteral("g1"), true}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(walletRepeatedBatch)->Unit(benchmark::kMicrosecond);

// Reading and checking a batch against the table rules, without the database.
void parseAndCheckBatch(benchmark::State& state, const Pairs& pairs) {
    const TableRules rules = TableRules::standard();
    for (auto _ : state) {
        const auto batch = BetBatch::parse(pairs);
        benchmark::DoNotOptimize(batch ? batch->check(rules) : BetBatch::Problem::None);
    }
}
BENCHMARK_CAPTURE(parseAndCheckBatch, TypicalRound, typicalRound())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseAndCheckBatch, FullTable, fullTable())->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace roulette::bench

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
