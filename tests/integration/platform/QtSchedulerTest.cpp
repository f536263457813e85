#include "platform/qt/QtScheduler.h"

#include "support/CallbackRelease.h"
#include "support/WaitUntil.h"
#include "unit/platform/SchedulerContract.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace roulette {
namespace {

struct QtSchedulerFactory {
    QtScheduler clock;

    Scheduler& scheduler() { return clock; }
    void runUntil(const std::function<bool()>& done, Milliseconds limit) { (void)test::waitUntil(done, limit); }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, SchedulerContract, QtSchedulerFactory);

namespace {

// A task that keeps rescheduling itself with no delay must still let the rest of the event
// loop have its turns; one that ran its zero-delay successors in the same turn would starve
// everything else until it stopped.
TEST(QtScheduler, SelfReschedulingZeroDelayTaskLetsOtherEventsRun) {
    QtScheduler scheduler;
    Lifetime owner;
    constexpr int kRounds = 200;
    int rounds = 0;
    int roundsWhenOtherEventRan = -1;
    std::function<void()> again = [&] {
        if (++rounds == 1) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { roundsWhenOtherEventRan = rounds; }, Qt::QueuedConnection);
        }
        if (rounds < kRounds) {
            scheduler.callLater(owner.token(), again);
        }
    };
    scheduler.callLater(owner.token(), again);

    ASSERT_TRUE(test::waitUntil([&] { return rounds == kRounds && roundsWhenOtherEventRan >= 0; }));
    EXPECT_GE(roundsWhenOtherEventRan, 1);
    EXPECT_LT(roundsWhenOtherEventRan, kRounds / 2);
}

TEST(QtScheduler, CancellingTheEarliestTaskStillRunsTheNextOneOnTime) {
    QtScheduler scheduler;
    Lifetime owner;
    bool firstRan = false;
    std::int64_t secondRanAt = -1;
    const std::int64_t start = scheduler.nowMs();
    const auto first = scheduler.schedule(Milliseconds(5), owner.token(), [&] { firstRan = true; });
    scheduler.schedule(Milliseconds(30), owner.token(), [&] { secondRanAt = scheduler.nowMs(); });
    scheduler.cancel(first);
    EXPECT_EQ(scheduler.pendingCount(), 1u);

    ASSERT_TRUE(test::waitUntil([&] { return secondRanAt >= 0; }));
    EXPECT_FALSE(firstRan);
    EXPECT_GE(secondRanAt - start, 30);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(QtScheduler, TaskWithoutOwnerTokenNeverRuns) {
    QtScheduler scheduler;
    Lifetime owner;
    bool orphanRan = false;
    bool ownedRan = false;
    scheduler.callLater(OwnerToken{}, [&] { orphanRan = true; });
    scheduler.callLater(owner.token(), [&] { ownedRan = true; });
    ASSERT_TRUE(test::waitUntil([&] { return ownedRan; }));
    EXPECT_FALSE(orphanRan);
}

TEST(QtScheduler, DestroyedSchedulerRunsNothingMore) {
    Lifetime owner;
    bool ran = false;
    test::CallbackRelease task;
    {
        QtScheduler scheduler;
        scheduler.schedule(Milliseconds(1), owner.token(), [&ran, held = task.token()] { ran = true; });
    }
    EXPECT_TRUE(task.released());
    // A task of another scheduler due later runs: the destroyed one's task would have run first.
    QtScheduler later;
    bool laterRan = false;
    later.schedule(Milliseconds(2), owner.token(), [&] { laterRan = true; });
    ASSERT_TRUE(test::waitUntil([&] { return laterRan; }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace roulette
