/*
 * Expresses the timing rules of a scheduler as tests that hold on a virtual or a real clock. The
 * tests queue callbacks that write to local variables, run the loop until a condition on those
 * variables holds or the limit is reached, and then check the result. Where a callback must not
 * run, a later one that must run marks the end of the wait, so the test need not sit out the full
 * limit. Cancellation and the death of an owner are both tried before the loop starts and from
 * within a running turn.
 */
#pragma once

// The guarantees every Scheduler gives, as one typed test suite run against each
// implementation. Include this header in exactly one file of a test binary and instantiate:
//
//     INSTANTIATE_TYPED_TEST_SUITE_P(Virtual, SchedulerContract, VirtualSchedulerFactory);
//
// The factory type is default-constructible and owns the scheduler under test:
//     Scheduler& scheduler();
//     // Lets the loop run until `done` holds or `limit` of scheduler time has passed.
//     void runUntil(const std::function<bool()>& done, Milliseconds limit);
// A virtual clock advances; a real one processes events. Delays stay small so a real
// clock runs the suite in well under a second.

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace roulette {

template <typename Factory>
class SchedulerContract : public ::testing::Test {
protected:
    Scheduler& scheduler() { return factory.scheduler(); }
    // The limit keeps a scheduler that loses a callback from hanging the suite: the wait ends and
    // the expectations after it report the failure.
    void runUntil(const std::function<bool()>& done, Milliseconds limit = Milliseconds(1000)) {
        factory.runUntil(done, limit);
    }
    // Lets the loop run for a while with nothing to wait for.
    void runFor(Milliseconds span) {
        factory.runUntil([] { return false; }, span);
    }

    Factory factory;
    // Declared after the factory and so destroyed before it: callbacks still queued at the end of
    // a test have lost their owner by the time the scheduler is torn down.
    Lifetime owner;
};

// Declares the suite without any types. They are supplied by the file that instantiates it.
TYPED_TEST_SUITE_P(SchedulerContract);

TYPED_TEST_P(SchedulerContract, ZeroDelayRunsOnALaterTurnNeverInsideSchedule) {
    bool ran = false;
    // The fixture is a base class that depends on the type parameter, so its members have to be
    // reached through this->.
    this->scheduler().schedule(Milliseconds(0), this->owner.token(), [&ran] { ran = true; });
    EXPECT_FALSE(ran);
    this->runUntil([&ran] { return ran; });
    EXPECT_TRUE(ran);
}

TYPED_TEST_P(SchedulerContract, CallLaterFromACallbackRunsAfterThatCallbackReturns) {
    std::vector<int> order;
    this->scheduler().callLater(this->owner.token(), [&] {
        this->scheduler().callLater(this->owner.token(), [&order] { order.push_back(2); });
        // Recorded after the nested callLater on purpose: if that call ran its callback on the
        // spot, the order would be 2, 1.
        order.push_back(1);
    });
    this->runUntil([&order] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TYPED_TEST_P(SchedulerContract, CallbacksDueAtTheSameTimeRunInSchedulingOrder) {
    std::vector<int> order;
    // Five callbacks share a 15 ms delay, and three without delay are added after them. The
    // undelayed ones come first as 5, 6, 7, and then 0 to 4 follow in the order they were
    // scheduled, so a tie in time must not reorder them.
    for (int i = 0; i < 5; ++i) {
        this->scheduler().schedule(Milliseconds(15), this->owner.token(), [&order, i] { order.push_back(i); });
    }
    for (int i = 5; i < 8; ++i) {
        this->scheduler().callLater(this->owner.token(), [&order, i] { order.push_back(i); });
    }
    this->runUntil([&order] { return order.size() == 8; });
    EXPECT_EQ(order, (std::vector<int>{5, 6, 7, 0, 1, 2, 3, 4}));
}

TYPED_TEST_P(SchedulerContract, EarlierDueTimeRunsFirstWhateverTheSchedulingOrder) {
    std::vector<int> order;
    // The longer delay is scheduled first, so running callbacks simply in order of arrival would
    // fail.
    this->scheduler().schedule(Milliseconds(40), this->owner.token(), [&order] { order.push_back(40); });
    this->scheduler().schedule(Milliseconds(10), this->owner.token(), [&order] { order.push_back(10); });
    this->runUntil([&order] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<int>{10, 40}));
}

TYPED_TEST_P(SchedulerContract, CallbackRunsNoEarlierThanItsDelay) {
    const std::int64_t start = this->scheduler().nowMs();
    // A negative value means "not run yet", which the wait below relies on. The ASSERT after it
    // stops the test if the callback did not run, before the difference is taken.
    std::int64_t ranAt = -1;
    this->scheduler().schedule(Milliseconds(25), this->owner.token(),
                               [this, &ranAt] { ranAt = this->scheduler().nowMs(); });
    this->runUntil([&ranAt] { return ranAt >= 0; });
    ASSERT_GE(ranAt, 0);
    // Only the lower bound is checked, since a real clock may run the callback late.
    EXPECT_GE(ranAt - start, 25);
}

TYPED_TEST_P(SchedulerContract, OwnerDestroyedBeforeItsCallbackSuppressesIt) {
    auto doomed = std::make_unique<Lifetime>();
    bool doomedRan = false;
    bool survivorRan = false;
    this->scheduler().schedule(Milliseconds(5), doomed->token(), [&doomedRan] { doomedRan = true; });
    // Due 5 ms after the doomed one, so once it has run, the doomed callback has had its chance.
    this->scheduler().schedule(Milliseconds(10), this->owner.token(), [&survivorRan] { survivorRan = true; });
    doomed.reset();
    this->runUntil([&survivorRan] { return survivorRan; });
    EXPECT_TRUE(survivorRan);
    EXPECT_FALSE(doomedRan);
}

TYPED_TEST_P(SchedulerContract, OwnerDestroyedByAnEarlierCallbackOfTheSameTurnSuppressesIt) {
    auto doomed = std::make_unique<Lifetime>();
    bool doomedRan = false;
    bool lastRan = false;
    // The owner is still alive when its callback is queued and when the turn begins. Its token
    // therefore has to be checked right before the callback is run.
    this->scheduler().callLater(this->owner.token(), [&doomed] { doomed.reset(); });
    this->scheduler().callLater(doomed->token(), [&doomedRan] { doomedRan = true; });
    this->scheduler().callLater(this->owner.token(), [&lastRan] { lastRan = true; });
    this->runUntil([&lastRan] { return lastRan; });
    EXPECT_TRUE(lastRan);
    EXPECT_FALSE(doomedRan);
}

TYPED_TEST_P(SchedulerContract, CancelledCallbackNeverRunsAndCancellingTwiceIsHarmless) {
    bool cancelledRan = false;
    bool keptRan = false;
    const auto id =
        this->scheduler().schedule(Milliseconds(5), this->owner.token(), [&cancelledRan] { cancelledRan = true; });
    const auto kept = this->scheduler().schedule(Milliseconds(10), this->owner.token(), [&keptRan] { keptRan = true; });
    this->scheduler().cancel(id);
    // The id is no longer pending here, and the second cancel must leave the other callback alone.
    this->scheduler().cancel(id);
    this->runUntil([&keptRan] { return keptRan; });
    this->scheduler().cancel(kept);  // already ran: nothing happens
    EXPECT_TRUE(keptRan);
    EXPECT_FALSE(cancelledRan);
}

TYPED_TEST_P(SchedulerContract, CallbackCancelsALaterOneOfTheSameTurn) {
    bool secondRan = false;
    bool thirdRan = false;
    Scheduler::TaskId second = 0;
    // second is captured by reference because its id is known only after the next call. The loop
    // has not run by then, so the callback sees the real id and not 0.
    this->scheduler().callLater(this->owner.token(), [this, &second] { this->scheduler().cancel(second); });
    second = this->scheduler().callLater(this->owner.token(), [&secondRan] { secondRan = true; });
    this->scheduler().callLater(this->owner.token(), [&thirdRan] { thirdRan = true; });
    this->runUntil([&thirdRan] { return thirdRan; });
    EXPECT_TRUE(thirdRan);
    EXPECT_FALSE(secondRan);
}

TYPED_TEST_P(SchedulerContract, ClockNeverGoesBackwards) {
    std::vector<std::int64_t> seen;
    // The two equal delays may read the same time, which is why the comparison below allows equal
    // neighbours.
    for (int delay : {0, 5, 5, 20}) {
        this->scheduler().schedule(Milliseconds(delay), this->owner.token(),
                                   [this, &seen] { seen.push_back(this->scheduler().nowMs()); });
    }
    this->runUntil([&seen] { return seen.size() == 4; });
    // Without this check, a run that timed out with one reading or none would pass the loop
    // unnoticed.
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i - 1], seen[i]);
    }
}

// A new test must be added to this list as well as defined above, because GoogleTest needs the
// registered names to instantiate the suite.
REGISTER_TYPED_TEST_SUITE_P(SchedulerContract, ZeroDelayRunsOnALaterTurnNeverInsideSchedule,
                            CallLaterFromACallbackRunsAfterThatCallbackReturns,
                            CallbacksDueAtTheSameTimeRunInSchedulingOrder,
                            EarlierDueTimeRunsFirstWhateverTheSchedulingOrder, CallbackRunsNoEarlierThanItsDelay,
                            OwnerDestroyedBeforeItsCallbackSuppressesIt,
                            OwnerDestroyedByAnEarlierCallbackOfTheSameTurnSuppressesIt,
                            CancelledCallbackNeverRunsAndCancellingTwiceIsHarmless,
                            CallbackCancelsALaterOneOfTheSameTurn, ClockNeverGoesBackwards);

}  // namespace roulette
