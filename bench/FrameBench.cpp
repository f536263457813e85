// What the screen costs while a game runs: the frames the window paints when nothing moves and
// while the countdown runs, a tap on the table and a racetrack bet, and a result reaching the
// screen. Everything runs on the test platform's virtual clock; Qt paints the real window of the
// offscreen platform.
#include "GameScreen.h"

#include "display/Clip.h"
#include "display/ShapeClip.h"
#include "display/StageView.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/RacetrackArt.h"
#include "platform/FrameTicker.h"
#include "platform/testing/TestPlatform.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <vector>

namespace roulette::bench {
namespace {

// Counts the window's paint events and the area they cover.
class PaintCounter : public QObject {
public:
    int paints = 0;
    std::int64_t area = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
                area += static_cast<std::int64_t>(rect.width()) * rect.height();
            }
        }
        return false;
    }
};

// Lets Qt deliver what a change scheduled: the scene's update, then the window's paint.
void deliverPaints() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
    }
}

enum class Moment { Idle, Countdown };

// One virtual second of the shown window, frame by frame: the cost of that second (the
// benchmark's time), how many paints it took and what share of the window they covered. Idle is
// the laid-out screen between games; Countdown a game whose betting is open.
void framesPerSecond(benchmark::State& state, Moment moment) {
    GameScreen screen;
    if (!screen.laidOut()) {
        state.SkipWithError("the screen was not laid out");
        return;
    }
    screen.connectChannel();
    if (moment == Moment::Countdown) {
        screen.openGame(1, 60);
    }
    StageView& view = screen.view();
    view.resize(static_cast<int>(StageView::kDefaultWidth), static_cast<int>(StageView::kDefaultHeight));
    view.show();
    TestPlatform& platform = screen.platform();
    // Whatever the opening set off has run and been painted before counting starts.
    for (int frame = 0; frame < FrameTicker::kFramesPerSecond; ++frame) {
        platform.scheduler.advance(1000 / FrameTicker::kFramesPerSecond);
        deliverPaints();
    }
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    const std::int64_t frameMs = 1000 / FrameTicker::kFramesPerSecond;
    for (auto _ : state) {
        std::int64_t elapsed = 0;
        for (int frame = 0; frame < FrameTicker::kFramesPerSecond; ++frame) {
            const std::int64_t step = frame + 1 == FrameTicker::kFramesPerSecond ? 1000 - elapsed : frameMs;
            platform.scheduler.advance(step);
            elapsed += step;
            deliverPaints();
        }
    }
    view.viewport()->removeEventFilter(&counter);
    const double seconds = static_cast<double>(state.iterations());
    const double windowArea = view.viewport()->width() * static_cast<double>(view.viewport()->height());
    state.counters["paintsPerSecond"] = counter.paints / seconds;
    state.counters["paintedWindowsPerSecond"] = static_cast<double>(counter.area) / windowArea / seconds;
}
BENCHMARK_CAPTURE(framesPerSecond, Idle, Moment::Idle)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(framesPerSecond, Countdown, Moment::Countdown)->Iterations(10)->Unit(benchmark::kMillisecond);

// A screen with betting open on both views.
std::unique_ptr<GameScreen> bettingScreen(benchmark::State& state) {
    auto screen = std::make_unique<GameScreen>();
    if (!screen->laidOut()) {
        state.SkipWithError("the screen was not laid out");
        return nullptr;
    }
    screen->connectChannel();
    screen->openGame(1, 3600);
    if (!screen->table().bettingEnabled() || !screen->zoomedTable().bettingEnabled()) {
        state.SkipWithError("betting did not open on both views");
        return nullptr;
    }
    return screen;
}

// One tap on a spot of the table in front (the zoomed one while betting is open): the checks,
// the stack, the same tap on the main table and both tables' totals. The finger visits every spot once, then both
// tables are cleared (not timed), so each tap starts a stack.
void tapSpot(benchmark::State& state) {
    const auto screen = bettingScreen(state);
    if (!screen) {
        return;
    }
    BetSpots& table = screen->zoomedTable();
    BetSpots& mirror = screen->table();
    std::vector<BetSpot*> spots;
    for (int index : BetSpotCatalogue::spotIndices()) {
        if (BetSpot* spot = table.spot(index)) {
            spots.push_back(spot);
        }
    }
    spots.front()->placeChip();
    const double mirrored = mirror.totalBet();
    table.clearTable();
    mirror.clearTable();
    if (mirrored <= 0) {
        state.SkipWithError("the tap did not reach the zoomed table");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        spots[next]->placeChip();
        if (++next == spots.size()) {
            state.PauseTiming();
            next = 0;
            table.clearTable();
            mirror.clearTable();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(tapSpot)->Unit(benchmark::kMicrosecond);

constexpr double kVoisinsChips = 17;

// A tap on the racetrack's voisins du zéro: 17 chips on the table in front, each mirrored on the
// main one, and the totals; both tables cleared after each bet (not timed).
void racetrackVoisins(benchmark::State& state) {
    const auto screen = bettingScreen(state);
    if (!screen) {
        return;
    }
    BetSpots& table = screen->zoomedTable();
    BetSpots& mirror = screen->table();
    auto* racetrack = dynamic_cast<RacetrackArt*>(table.racetrack());
    ShapeClip* voisins = racetrack != nullptr ? racetrack->area(BetSpotHighlights::kVoisinsArea) : nullptr;
    if (voisins == nullptr || !voisins->onPointerUp) {
        state.SkipWithError("no voisins area on the racetrack");
        return;
    }
    for (auto _ : state) {
        voisins->onPointerUp(*voisins);
        state.PauseTiming();
        if (table.totalBet() != kVoisinsChips || mirror.totalBet() != kVoisinsChips) {
            state.SkipWithError("the voisins bet did not place 17 chips on both views");
            break;
        }
        table.clearTable();
        mirror.clearTable();
        state.ResumeTiming();
    }
}
BENCHMARK(racetrackVoisins)->Unit(benchmark::kMillisecond);

// From the result's message to the result wheel turning, with no video (no delay): the game
// channel, the settlement of both tables holding eight stakes, the history and the status
// panel. Each iteration is a new game whose betting closed (not timed).
void resultToWheel(benchmark::State& state) {
    const auto screen = bettingScreen(state);
    if (!screen) {
        return;
    }
    int game = 1;
    for (auto _ : state) {
        state.PauseTiming();
        screen->openGame(++game, 10);
        for (int n = 0; n < 8; ++n) {
            screen->zoomedTable().spot(BetSpotCatalogue::STRAIGHTS[static_cast<std::size_t>(n * 4)])->placeChip();
        }
        screen->closeBetting();
        state.ResumeTiming();
        screen->result(17);
        state.PauseTiming();
        const Clip* wheel = screen->resultWheel();
        if (wheel == nullptr || !wheel->isPlaying()) {
            state.SkipWithError("the wheel did not turn on the result");
            break;
        }
        // The game ends before the next one opens.
        screen->platform().scheduler.advance(6000);
        state.ResumeTiming();
    }
}
BENCHMARK(resultToWheel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace roulette::bench
