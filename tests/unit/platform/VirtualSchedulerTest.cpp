/*
 * Runs the shared scheduler contract on a virtual clock, then tests that clock's own controls.
 * Time moves as the test drives it, with no real waiting, so due times can be compared exactly.
 * Callbacks are scheduled with a token from a Lifetime, and the callback from record() notes the
 * clock's time at the moment it runs, which the tests check against the expected list.
 */
#include "platform/testing/VirtualScheduler.h"

#include "unit/platform/SchedulerContract.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace roulette {

// Runs the scheduler contract on virtual time.
class VirtualSchedulerFactory {
public:
    Scheduler& scheduler() { return clock; }
    void runUntil(const std::function<bool()>& done, Milliseconds limit) {
        // The limit counts from the current virtual time, so a later call on the same clock gets
        // its full span again.
        const std::int64_t end = clock.nowMs() + limit.count();
        while (!done() && clock.nowMs() < end) {
            // Steps of one millisecond let done() be asked between them, so time does not run on
            // to the limit once the condition holds.
            clock.advance(1);
        }
    }

private:
    VirtualScheduler clock;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Virtual, SchedulerContract, VirtualSchedulerFactory);

namespace {

class VirtualSchedulerTest : public ::testing::Test {
protected:
    VirtualScheduler clock;
    Lifetime owner;
    std::vector<std::int64_t> ranAt;
    std::function<void()> record() {
        // The clock is read when the callback runs, not when record() is called.
        return [this] { ranAt.push_back(clock.nowMs()); };
    }
};

TEST_F(VirtualSchedulerTest, AdvanceRunsCallbacksAtTheirDueTimeAndStopsAtTheWindowEnd) {
    clock.schedule(Milliseconds(30), owner.token(), record());
    clock.schedule(Milliseconds(10), owner.token(), record());
    // Due one millisecond past the window: 30 lies on the edge and still runs, 31 stays pending.
    clock.schedule(Milliseconds(31), owner.token(), record());
    EXPECT_EQ(clock.advance(30), 2u);
    EXPECT_EQ(ranAt, (std::vector<std::int64_t>{10, 30}));
    EXPECT_EQ(clock.nowMs(), 30);
    EXPECT_EQ(clock.pendingCount(), 1u);
    EXPECT_EQ(clock.nextDueMs(), 31);
}

TEST_F(VirtualSchedulerTest, CallbacksScheduledDuringAnAdvanceRunWhenTheyFallDueWithinIt) {
    // A chain 10 -> +10 -> +10 -> ... inside one advance of 35 runs three links, at their own times.
    std::function<void()> link = [&] {
        ranAt.push_back(clock.nowMs());
        // The lambda reaches link by reference, so the variable must outlive the advance. The
        // fourth link, due at 40, is left pending.
        clock.schedule(Milliseconds(10), owner.token(), link);
    };
    clock.schedule(Milliseconds(10), owner.token(), link);
    clock.advance(35);
    EXPECT_EQ(ranAt, (std::vector<std::int64_t>{10, 20, 30}));
    EXPECT_EQ(clock.nextDueMs(), 40);
}

TEST_F(VirtualSchedulerTest, CallbackScheduledForEarlierThanAPendingOneRunsFirst) {
    std::vector<int> order;
    clock.schedule(Milliseconds(20), owner.token(), [&] { order.push_back(20); });
    clock.schedule(Milliseconds(5), owner.token(), [&] {
        order.push_back(5);
        // Added at time 5 with a delay of 5, so it is due at 10 and overtakes the callback waiting
        // for 20.
        clock.schedule(Milliseconds(5), owner.token(), [&] { order.push_back(10); });
    });
    clock.advance(100);
    EXPECT_EQ(order, (std::vector<int>{5, 10, 20}));
}

TEST_F(VirtualSchedulerTest, RunPendingRunsOnlyWhatIsDueNow) {
    clock.schedule(Milliseconds(0), owner.token(), record());
    clock.schedule(Milliseconds(1), owner.token(), record());
    EXPECT_EQ(clock.runPending(), 1u);
    EXPECT_EQ(clock.nowMs(), 0);
    EXPECT_EQ(clock.pendingCount(), 1u);
}

TEST_F(VirtualSchedulerTest, RunNextRunsOneCallbackAtATime) {
    std::vector<int> order;
    clock.callLater(owner.token(), [&] { order.push_back(1); });
    clock.callLater(owner.token(), [&] { order.push_back(2); });
    EXPECT_TRUE(clock.runNext());
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_TRUE(clock.runNext());
    // The queue is empty by now, which runNext() reports as false.
    EXPECT_FALSE(clock.runNext());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(VirtualSchedulerTest, NegativeDelayCountsAsZero) {
    clock.advance(50);
    // Taken literally this would be due at 30, in the past; it runs at 50 instead, and not inside
    // schedule() itself.
    clock.schedule(Milliseconds(-20), owner.token(), record());
    EXPECT_EQ(ranAt.size(), 0u);
    clock.runPending();
    EXPECT_EQ(ranAt, (std::vector<std::int64_t>{50}));
}

TEST_F(VirtualSchedulerTest, DeadOwnersAreNotCountedAsPending) {
    auto doomed = std::make_unique<Lifetime>();
    clock.schedule(Milliseconds(5), doomed->token(), record());
    clock.schedule(Milliseconds(5), owner.token(), record());
    // Ending the Lifetime withdraws its callback: two were due at 5, one is counted and one runs.
    doomed.reset();
    EXPECT_EQ(clock.pendingCount(), 1u);
    EXPECT_EQ(clock.advance(5), 1u);
}

TEST_F(VirtualSchedulerTest, CallbackThatReschedulesItselfWithoutDelayIsStoppedNotHung) {
    std::function<void()> forever = [&] { clock.callLater(owner.token(), forever); };
    clock.callLater(owner.token(), forever);
    // Each run queues another callback for the same instant, so the due work never ends and only
    // an exception can get out of the call.
    EXPECT_THROW(clock.runPending(), std::runtime_error);
}

}  // namespace
}  // namespace roulette
