/*
 * Tests a timer that ticks at a fixed delay, together with callLater and delayCall, on a virtual
 * clock. Advancing the clock runs what falls due on the way, so exact tick times can be compared
 * and a long advance exposes unwanted extra ticks. A counted timer calls onTimer for its ticks and
 * onComplete after the last one, while a count of zero repeats until stopped. The later cases act
 * on the timer from its own handler or destroy it with a tick pending.
 */
#include "platform/Timer.h"

#include "platform/testing/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace roulette {
namespace {

class TimerTest : public ::testing::Test {
protected:
    // A timer whose ticks and completion are recorded with the clock's time.
    std::unique_ptr<Timer> makeTimer(int delayMs, int repeatCount) {
        auto timer = std::make_unique<Timer>(clock, Milliseconds(delayMs), repeatCount);
        // Tests that need other behaviour replace these handlers before starting the timer.
        timer->onTimer = [this] { ticks.push_back(clock.nowMs()); };
        timer->onComplete = [this] { completions.push_back(clock.nowMs()); };
        return timer;
    }

    VirtualScheduler clock;
    std::vector<std::int64_t> ticks;
    std::vector<std::int64_t> completions;
};

TEST_F(TimerTest, OneShotTicksOnceThenCompletesAndStops) {
    auto timer = makeTimer(100, 1);
    timer->start();
    EXPECT_TRUE(timer->running());
    clock.advance(99);
    EXPECT_TRUE(ticks.empty());
    // Runs far past the due time, so a second tick or a late stop would show up.
    clock.advance(1000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100}));
    EXPECT_EQ(completions, (std::vector<std::int64_t>{100}));
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->currentCount(), 1);
}

TEST_F(TimerTest, RepeatCountTicksThatManyTimesAndCompletesAfterTheLastTick) {
    auto timer = makeTimer(50, 3);
    std::vector<std::string> events;
    // The count already includes the tick being handled, so the first call sees 1.
    timer->onTimer = [&] { events.push_back("tick" + std::to_string(timer->currentCount())); };
    timer->onComplete = [&] { events.push_back("complete"); };
    timer->start();
    clock.advance(1000);
    EXPECT_EQ(events, (std::vector<std::string>{"tick1", "tick2", "tick3", "complete"}));
    EXPECT_FALSE(timer->running());
}

TEST_F(TimerTest, RepeatCountZeroRepeatsUntilStoppedAndNeverCompletes) {
    auto timer = makeTimer(100, 0);
    timer->start();
    // Ends halfway between two ticks: those at 100 to 1000 have run, which makes ten.
    clock.advance(1050);
    EXPECT_EQ(ticks.size(), 10u);
    EXPECT_EQ(ticks.back(), 1000);
    timer->stop();
    clock.advance(1000);
    EXPECT_EQ(ticks.size(), 10u);
    EXPECT_TRUE(completions.empty());
}

TEST_F(TimerTest, StartingARunningTimerKeepsItsCurrentPeriod) {
    auto timer = makeTimer(100, 0);
    timer->start();
    clock.advance(70);
    // The timer is already running, so this changes nothing. A restarted period would put the tick
    // at 170 instead of 100.
    timer->start();
    clock.advance(30);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100}));
    clock.advance(60);
    timer->start();
    clock.advance(40);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 200}));
}

TEST_F(TimerTest, StoppingAndStartingAgainRestartsThePeriod) {
    auto timer = makeTimer(100, 0);
    timer->start();
    clock.advance(70);
    timer->stop();
    EXPECT_FALSE(timer->running());
    // Stopping at 70 threw away the time already waited, so the new period ends at 70 + 100 = 170.
    timer->start();
    clock.advance(99);
    EXPECT_TRUE(ticks.empty());
    clock.advance(1);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{170}));
}

TEST_F(TimerTest, ResetStopsAndClearsTheCountSoACountedTimerRunsItsFullCountAgain) {
    auto timer = makeTimer(10, 2);
    timer->start();
    clock.advance(100);
    ASSERT_EQ(completions.size(), 1u);
    timer->reset();
    EXPECT_EQ(timer->currentCount(), 0);
    // The clock stands at 100 after the first run, so the two ticks of the second run come at 110
    // and 120.
    timer->start();
    clock.advance(100);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{10, 20, 110, 120}));
    EXPECT_EQ(completions, (std::vector<std::int64_t>{20, 120}));
}

TEST_F(TimerTest, StopInsideTheTickHandlerEndsARepeatingTimer) {
    auto timer = makeTimer(10, 0);
    timer->onTimer = [&] {
        ticks.push_back(clock.nowMs());
        if (ticks.size() == 2) {
            // The stop comes from inside a tick, so the timer must look at its state after the
            // handler returns, before it arranges the next tick.
            timer->stop();
        }
    };
    timer->start();
    clock.advance(100);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{10, 20}));
    EXPECT_FALSE(timer->running());
}

TEST_F(TimerTest, NewDelayTakesEffectAtTheNextStart) {
    auto timer = makeTimer(100, 0);
    timer->start();
    clock.advance(50);
    // The tick already due at 100 keeps its time. After the restart at 100 the new delay gives 110
    // and 120, and the clock ends at 125, short of 130.
    timer->setDelay(Milliseconds(10));
    clock.advance(50);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100}));
    timer->stop();
    timer->start();
    clock.advance(25);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 110, 120}));
}

TEST_F(TimerTest, DestroyedTimerNeverTicks) {
    auto timer = makeTimer(10, 0);
    timer->start();
    // The first tick is already pending and has to be dropped along with its timer.
    timer.reset();
    EXPECT_EQ(clock.advance(100), 0u);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, TimerDestroyedByItsOwnTickHandlerDoesNotCrashOrComplete) {
    auto timer = makeTimer(10, 1);
    // The handler destroys the timer, and with it the function object being run. With a count of 1
    // the completion would come next, so the timer has to notice that it is gone before it goes on
    // to that.
    timer->onTimer = [&] { timer.reset(); };
    timer->start();
    clock.advance(100);
    EXPECT_EQ(timer, nullptr);
    EXPECT_TRUE(completions.empty());
}

TEST(CallLater, RunsAfterTheCurrentTurnInTheOrderOfTheCalls) {
    VirtualScheduler clock;
    Lifetime owner;
    std::vector<std::string> order;
    clock.callLater(owner.token(), [&] {
        // c and d are queued while a is running, when b is already waiting, so they line up behind
        // b.
        clock.callLater(owner.token(), [&] { order.push_back("c"); });
        clock.callLater(owner.token(), [&] { order.push_back("d"); });
        order.push_back("a");
    });
    clock.callLater(owner.token(), [&] { order.push_back("b"); });
    EXPECT_TRUE(order.empty());
    clock.runPending();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
    // All four ran within one runPending, and deferring a call used up no virtual time.
    EXPECT_EQ(clock.nowMs(), 0);
}

TEST(DelayCall, RunsOnceAfterTheDelayUnlessTheOwnerDied) {
    VirtualScheduler clock;
    Lifetime owner;
    auto doomed = std::make_unique<Lifetime>();
    int kept = 0;
    int dropped = 0;
    delayCall(clock, Milliseconds(40), owner.token(), [&] { ++kept; });
    delayCall(clock, Milliseconds(40), doomed->token(), [&] { ++dropped; });
    doomed.reset();
    clock.advance(39);
    EXPECT_EQ(kept, 0);
    // Passes the due time of 40 and goes on to 139, which would reveal a second run.
    clock.advance(100);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

}  // namespace
}  // namespace roulette
