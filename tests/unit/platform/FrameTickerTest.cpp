/*
 * Tests a ticker that calls its subscribers thirty times per second of virtual time and keeps a
 * task scheduled only while it has subscribers. Frame times are worked out from the moment the
 * ticker starts, so the first ones fall 33, 67 and 100 ms later. Several cases subscribe,
 * unsubscribe or lose an owner around a frame and then look at the pending task count to see that
 * the ticker stopped or kept a single sequence.
 */
#include "platform/FrameTicker.h"

#include "platform/testing/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace roulette {
namespace {

class FrameTickerTest : public ::testing::Test {
protected:
    FrameTicker::SubscriptionId subscribeRecorder() {
        return ticker.subscribe(owner.token(), [this](std::int64_t now) { frames.push_back(now); });
    }

    VirtualScheduler clock;
    FrameTicker ticker{clock};
    Lifetime owner;
    std::vector<std::int64_t> frames;
};

TEST_F(FrameTickerTest, SchedulesNothingWhileNobodyIsSubscribed) {
    EXPECT_FALSE(ticker.active());
    EXPECT_EQ(clock.pendingCount(), 0u);
    const auto id = subscribeRecorder();
    // Covers the frames at 33, 67 and 100 ms, the last one falling exactly on the end.
    clock.advance(100);
    EXPECT_EQ(frames.size(), 3u);
    ticker.unsubscribe(id);
    EXPECT_FALSE(ticker.active());
    EXPECT_EQ(clock.pendingCount(), 0u);
    clock.advance(1000);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(FrameTickerTest, FramesFollowTheFrameNumberSoTheyDoNotDrift) {
    // An odd starting time shows that frames count from the subscription and not from zero.
    clock.advance(7);
    subscribeRecorder();
    clock.advance(10'000);
    ASSERT_EQ(frames.size(), 300u);
    for (std::size_t n = 1; n <= frames.size(); ++n) {
        // Adding 15 before dividing by 30 rounds to the nearest millisecond: frame 1 is 1015 / 30
        // = 33 and frame 2 is 2015 / 30 = 67. Adding a fixed 33 ms per frame would reach only 9900
        // after 300 frames instead of 10000.
        ASSERT_EQ(frames[n - 1], 7 + (static_cast<std::int64_t>(n) * 1000 + 15) / 30) << "frame " << n;
    }
    EXPECT_EQ(frames.back(), 10'007);
}

TEST_F(FrameTickerTest, SubscribersAreCalledInSubscriptionOrderAndOneRemovedMidFrameIsSkipped) {
    std::vector<std::string> calls;
    FrameTicker::SubscriptionId second = 0;
    ticker.subscribe(owner.token(), [&](std::int64_t) {
        calls.push_back("first");
        ticker.unsubscribe(second);
    });
    second = ticker.subscribe(owner.token(), [&](std::int64_t) { calls.push_back("second"); });
    ticker.subscribe(owner.token(), [&](std::int64_t) { calls.push_back("third"); });
    // Just past the first frame at 33, so the removal happens in the same frame that would have
    // called the second subscriber.
    clock.advance(34);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST_F(FrameTickerTest, SubscriberAddedDuringAFrameStartsWithTheNextFrame) {
    std::vector<std::int64_t> late;
    bool added = false;
    ticker.subscribe(owner.token(), [&](std::int64_t) {
        if (!added) {
            added = true;
            ticker.subscribe(owner.token(), [&](std::int64_t now) { late.push_back(now); });
        }
    });
    // The newcomer joins in the frame at 33 and is first called at 67.
    clock.advance(67);
    EXPECT_EQ(late, (std::vector<std::int64_t>{67}));
}

TEST_F(FrameTickerTest, LastSubscriberLeavingInsideAFrameStopsTheTicker) {
    FrameTicker::SubscriptionId id = 0;
    id = ticker.subscribe(owner.token(), [&](std::int64_t now) {
        frames.push_back(now);
        ticker.unsubscribe(id);
    });
    clock.advance(1000);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{33}));
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(FrameTickerTest, LeavingAndSubscribingAgainInsideAFrameKeepsOneFrameSequence) {
    FrameTicker::SubscriptionId id = 0;
    id = ticker.subscribe(owner.token(), [&](std::int64_t) {
        // The ticker has no subscriber for a moment and starts afresh at 33, so the recorder's
        // frames are 33 + 33 = 66 and 33 + 67 = 100. A pending count of 1 shows that the old
        // sequence did not carry on beside the new one.
        ticker.unsubscribe(id);
        subscribeRecorder();
    });
    clock.advance(33);
    EXPECT_EQ(clock.pendingCount(), 1u);
    clock.advance(67);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{66, 100}));
}

TEST_F(FrameTickerTest, DeadOwnerIsDroppedAndTheTickerStopsWhenNoneIsLeft) {
    auto doomed = std::make_unique<Lifetime>();
    int calls = 0;
    ticker.subscribe(doomed->token(), [&](std::int64_t) { ++calls; });
    clock.advance(34);
    // Nobody unsubscribes; the ticker has to find out from the token that its last subscriber is
    // gone.
    doomed.reset();
    clock.advance(1000);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ticker.active());
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(FrameTickerTest, ResubscribingAfterAPauseStartsFromTheNewTime) {
    const auto id = subscribeRecorder();
    clock.advance(40);
    ticker.unsubscribe(id);
    clock.advance(500);
    frames.clear();
    // The clock stands at 540, so the frames come at 540 + 33 = 573 and 540 + 67 = 607.
    subscribeRecorder();
    clock.advance(70);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{573, 607}));
}

}  // namespace
}  // namespace roulette
