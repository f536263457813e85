// The studio's wallet taking place-bets batches in process: parse and check of the batch, the
// debit and the bet in SQLite transactions with synchronous commits, one per batch or one for
// the batches that arrive together, as the casino web server takes them.
#include "wallet/BetBatch.h"
#include "wallet/BetBook.h"
#include "wallet/BetQueue.h"
#include "wallet/Money.h"
#include "wallet/TableRules.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"

#include "platform/testing/VirtualScheduler.h"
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

// The batches of a full table at the close of betting, one per player for the same game: taken
// together in one transaction through the bet queue, or each in its own, with a disk flush each.
struct CrowdedTable {
    StudioWallet studio;
    std::vector<QString> players;

    bool open(int count) {
        if (!studio.open())
            return false;
        for (int i = 0; i < count; ++i) {
            players.push_back(studio.wallet->createFreePlayer({}));
            if (players.back().isEmpty() || !studio.wallet->setBalance(players.back(), Money::whole(100'000'000)))
                return false;
        }
        return true;
    }
};

CrowdedTable* crowdedTable(int players) {
    static std::unique_ptr<CrowdedTable> table;
    if (!table || static_cast<int>(table->players.size()) != players) {
        table = std::make_unique<CrowdedTable>();
        if (!table->open(players))
            table.reset();
    }
    return table.get();
}

enum class Commits { Together, OneByOne };

void walletCrowdAtClose(benchmark::State& state, Commits commits) {
    CrowdedTable* table = crowdedTable(static_cast<int>(state.range(0)));
    const auto batch = BetBatch::parse(typicalRound());
    if (table == nullptr || !batch) {
        state.SkipWithError("the players were not made");
        return;
    }
    VirtualScheduler clock;
    BetQueue queue(table->studio.database, *table->studio.book, clock);
    static int game = 0;  // a new game in every repetition too: the players' earlier bets stay
    int refused = 0;
    for (auto _ : state) {
        const QString gameId = QStringLiteral("crowd%1-%2").arg(static_cast<int>(commits)).arg(++game);
        const GameWindow window{gameId, true};
        for (const QString& player : table->players) {
            if (commits == Commits::OneByOne) {
                refused += table->studio.book->place(player, gameId, *batch, window).errorId.isEmpty() ? 0 : 1;
            } else {
                queue.submit(player, gameId, *batch, window, [&refused](const BetBook::Outcome& outcome) {
                    refused += outcome.errorId.isEmpty() ? 0 : 1;
                });
            }
        }
        queue.flush();
    }
    if (refused > 0)
        state.SkipWithError("batches were refused");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(walletCrowdAtClose, Together, Commits::Together)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walletCrowdAtClose, OneByOne, Commits::OneByOne)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
