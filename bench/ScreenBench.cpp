// Costs of the laid-out game screen: building it, hit-testing a finger on it, rendering a frame
// and the table-wide checks and batch of a full table.
#include "GameScreen.h"

#include "display/PointerRouter.h"
#include "display/StageView.h"
#include "games/BetSpots.h"
#include "tables/BetSpotCatalogue.h"

#include <benchmark/benchmark.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPixmap>

#include <memory>
#include <vector>

namespace roulette::bench {
namespace {

enum class Stakes { None, FullTable };

// Start-up cost: the shell built, free play chosen, every start-up document served and the
// screen laid out. Tearing the screen down is not counted.
void buildLaidOutScreen(benchmark::State& state) {
    for (auto _ : state) {
        auto screen = std::make_unique<GameScreen>();
        if (!screen->laidOut()) {
            state.SkipWithError("the screen was not laid out");
            break;
        }
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(buildLaidOutScreen)->Unit(benchmark::kMillisecond);

// Builds the screen for a benchmark, with chips on every spot when asked; nullptr (and the
// benchmark marked failed) when it could not be built.
std::unique_ptr<GameScreen> screenFor(benchmark::State& state, Stakes stakes) {
    auto screen = std::make_unique<GameScreen>();
    if (!screen->laidOut()) {
        state.SkipWithError("the screen was not laid out");
        return nullptr;
    }
    if (stakes == Stakes::FullTable && screen->fillTable() != BetSpotCatalogue::kSpotCount) {
        state.SkipWithError("not every spot took a chip");
        return nullptr;
    }
    state.counters["sceneItems"] = static_cast<double>(screen->view().stage().items().size());
    return screen;
}

// What runs for every touch move: the clip under the finger, found among every item of the
// stage. The finger visits the centre of every bet spot of the main table in turn.
void hitTestBetSpots(benchmark::State& state, Stakes stakes) {
    const auto screen = screenFor(state, stakes);
    if (!screen) {
        return;
    }
    const QGraphicsScene& scene = screen->view().stage();
    const std::vector<QPointF> points = screen->spotCentres();
    std::size_t next = 0;
    std::size_t misses = 0;
    for (auto _ : state) {
        const PointerRouter::Hit hit = PointerRouter::hitTest(scene, points[next]);
        misses += hit.target == nullptr ? 1 : 0;
        next = (next + 1) % points.size();
    }
    state.counters["missRate"] = benchmark::Counter(static_cast<double>(misses), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(hitTestBetSpots, EmptyTable, Stakes::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(hitTestBetSpots, FullTable, Stakes::FullTable)->Unit(benchmark::kMicrosecond);

// The stage's full listing, as the hit test asks for it when top-level items tie on z. The
// stage's scene keeps no index, so Qt hands over its list in the order of entry without sorting
// it (with an index this sort was most of a hit test's time, see REPORT.md).
void stackingOrderListing(benchmark::State& state, Stakes stakes) {
    const auto screen = screenFor(state, stakes);
    if (!screen) {
        return;
    }
    const QGraphicsScene& scene = screen->view().stage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.items(Qt::DescendingOrder).size());
    }
}
BENCHMARK_CAPTURE(stackingOrderListing, EmptyTable, Stakes::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(stackingOrderListing, FullTable, Stakes::FullTable)->Unit(benchmark::kMicrosecond);

// One frame of the whole stage drawn offscreen at design size (768 x 1024), antialiased.
void renderFrame(benchmark::State& state, Stakes stakes) {
    const auto screen = screenFor(state, stakes);
    if (!screen) {
        return;
    }
    for (auto _ : state) {
        const QImage frame = screen->view().renderStage();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK_CAPTURE(renderFrame, EmptyTable, Stakes::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderFrame, FullTable, Stakes::FullTable)->Unit(benchmark::kMillisecond);

// One whole frame as the window paints it: the view at design size (768 x 1024) or at twice
// that (1536 x 2048, a high-density tablet), so items drawn through their device cache come
// from it, as on screen. A full repaint is the worst case of a frame.
void paintWindowFrame(benchmark::State& state, Stakes stakes, int scale) {
    const auto screen = screenFor(state, stakes);
    if (!screen) {
        return;
    }
    StageView& view = screen->view();
    view.resize(static_cast<int>(StageView::kDefaultWidth) * scale,
                static_cast<int>(StageView::kDefaultHeight) * scale);
    for (auto _ : state) {
        const QPixmap frame = view.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK_CAPTURE(paintWindowFrame, EmptyTable, Stakes::None, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintWindowFrame, FullTable, Stakes::FullTable, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintWindowFrame, EmptyTableDouble, Stakes::None, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintWindowFrame, FullTableDouble, Stakes::FullTable, 2)->Unit(benchmark::kMillisecond);

// The checks every chip passes before a spot takes it (funds, low-risk, table maximum),
// on a table where every spot already holds a stake.
void chipChecksFullTable(benchmark::State& state) {
    const auto screen = screenFor(state, Stakes::FullTable);
    if (!screen) {
        return;
    }
    BetSpots& table = screen->table();
    BetSpot* target = table.spot(BetSpotCatalogue::STRAIGHTS[17]);
    constexpr double kChip = 1;
    for (auto _ : state) {
        bool allowed = table.balanceCheck(kChip);
        allowed = table.bonusCheck(*target) && allowed;
        allowed = table.limitsCheck(BetSpotCatalogue::STRAIGHTS[17], kChip) && allowed;
        benchmark::DoNotOptimize(allowed);
    }
}
BENCHMARK(chipChecksFullTable)->Unit(benchmark::kMicrosecond);

// The place-bets batch of the table when betting ends, every spot holding a stake.
void betsBatchStringFullTable(benchmark::State& state) {
    const auto screen = screenFor(state, Stakes::FullTable);
    if (!screen) {
        return;
    }
    BetSpots& table = screen->table();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.getBetsBatchString());
    }
    if (table.acceptedBetCount() != BetSpotCatalogue::kSpotCount) {
        state.SkipWithError("not every stake went into the batch");
    }
}
BENCHMARK(betsBatchStringFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace roulette::bench
