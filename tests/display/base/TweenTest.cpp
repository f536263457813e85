/*
 * Checks property tweens on a clip against a virtual clock, so values can be compared at exact
 * milliseconds. Tween::to registers a tween on the ticker, and advancing the scheduler runs the
 * frames that write the property and finally call the completion. The ticker must fall idle once
 * no tween is left, and several tests use that to show that nothing lingers after an end, a stop
 * or the loss of the target.
 */
#include "display/Tween.h"

#include "display/Clip.h"
#include "platform/FrameTicker.h"
#include "platform/testing/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

using std::chrono::milliseconds;

class TweenTest : public testing::Test {
protected:
    // Advances frame by frame for `ms`, recording the property after each frame.
    std::vector<double> record(const char* property, std::int64_t ms) {
        // Jumps straight to each due time, so one value is stored per frame. A negative due time
        // means nothing is scheduled and ends the loop early. The target must stay alive
        // throughout.
        std::vector<double> values;
        const std::int64_t end = scheduler.nowMs() + ms;
        while (scheduler.nextDueMs() >= 0 && scheduler.nextDueMs() <= end) {
            scheduler.advance(scheduler.nextDueMs() - scheduler.nowMs());
            values.push_back(target->property(property).toDouble());
        }
        // Uses up the rest of the span, so the clock stands exactly at the end even if the last
        // frame came earlier or the ticker went idle.
        scheduler.advance(end - scheduler.nowMs());
        return values;
    }

    VirtualScheduler scheduler;
    FrameTicker ticker{scheduler};
    // Declared last and so destroyed first, while the ticker its tweens run on still exists.
    std::unique_ptr<Clip> target = std::make_unique<Clip>();
};

struct EndCase {
    const char* property;
    double start;
    double end;
    Ease ease;
};

class TweenEnd : public TweenTest, public testing::WithParamInterface<EndCase> {};

TEST_P(TweenEnd, ReachesTheEndValueExactlyAndCompletesOnce) {
    const EndCase& c = GetParam();
    target->setProperty(c.property, c.start);
    int completions = 0;
    // No frame falls on 250 ms: they come at 233 and 267. The exact end value therefore shows that
    // progress is capped at the end and not carried past it.
    Tween::to(ticker, *target, c.property, c.end, milliseconds(250),
              TweenOptions().easing(c.ease).whenDone([&] { ++completions; }));
    EXPECT_TRUE(Tween::running(*target, c.property));
    EXPECT_EQ(completions, 0);  // never inside `to`
    scheduler.advance(1000);
    EXPECT_DOUBLE_EQ(target->property(c.property).toDouble(), c.end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::running(*target, c.property));
    EXPECT_FALSE(ticker.active());
}

INSTANTIATE_TEST_SUITE_P(Properties, TweenEnd,
                         testing::Values(EndCase{"x", 0, 120, Ease::Linear}, EndCase{"y", 300, -40, Ease::EaseOutBack},
                                         EndCase{"opacity", 0, 0.9, Ease::Linear},
                                         EndCase{"scale", 1, 1.5, Ease::EaseOutBack},
                                         EndCase{"rotation", 0, 90, Ease::Linear}),
                         [](const auto& param) { return std::string(param.param.property); });

TEST_F(TweenTest, LinearIsHalfWayAtHalfTheDuration) {
    target->setX(10);
    Tween::to(ticker, *target, "x", 110, milliseconds(200));
    scheduler.advance(100);  // the third frame falls on 100 ms exactly
    // No start was given, so it is taken from the property: 10 + 0.5 * 100 = 60.
    EXPECT_DOUBLE_EQ(target->x(), 60);
}

TEST_F(TweenTest, ValuesAreAFunctionOfElapsedTimeNotOfFramesShown) {
    target->setX(0);
    // A distance of 300 over 300 ms makes the value equal to the elapsed milliseconds, which is
    // easy to check per frame.
    Tween::to(ticker, *target, "x", 300, milliseconds(300));
    const std::vector<double> values = record("x", 300);
    ASSERT_FALSE(values.empty());
    // Each frame at t ms shows t (rounded frame times of a 30 fps ticker).
    EXPECT_NEAR(values[0], 33, 1e-9);
    EXPECT_NEAR(values[1], 67, 1e-9);
    EXPECT_DOUBLE_EQ(values.back(), 300);
}

TEST_F(TweenTest, EaseOutBackOvershootsTheEndBeforeSettling) {
    target->setX(0);
    Tween::to(ticker, *target, "x", 100, milliseconds(500), TweenOptions().easing(Ease::EaseOutBack));
    // Records 100 ms more than the tween lasts, so the settled value is among the results.
    const std::vector<double> values = record("x", 600);
    const double highest = *std::max_element(values.begin(), values.end());
    EXPECT_GT(highest, 105);  // the standard back curve overshoots by about 10 %
    EXPECT_LT(highest, 115);
    EXPECT_DOUBLE_EQ(values.back(), 100);
    EXPECT_GT(Tween::ease(Ease::EaseOutBack, 0.5), Tween::ease(Ease::Linear, 0.5));
    // The curve has to meet 0 and 1 exactly, or a tween would jump at its start or miss its end
    // value.
    EXPECT_DOUBLE_EQ(Tween::ease(Ease::EaseOutBack, 0), 0);
    EXPECT_DOUBLE_EQ(Tween::ease(Ease::EaseOutBack, 1), 1);
}

TEST_F(TweenTest, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
    target->setX(0);
    target->setY(0);
    bool firstCompleted = false;
    int secondCompleted = 0;
    Tween::to(ticker, *target, "x", 100, milliseconds(300), TweenOptions().whenDone([&] { firstCompleted = true; }));
    Tween::to(ticker, *target, "y", 50, milliseconds(300));
    scheduler.advance(100);
    const double reached = target->x();
    // 100 of 300 ms have passed, a third of the way to 100.
    EXPECT_NEAR(reached, 100.0 / 3, 1e-9);

    Tween::to(ticker, *target, "x", -50, milliseconds(200), TweenOptions().whenDone([&] { ++secondCompleted; }));
    scheduler.advance(100);
    // Half of the new 200 ms have passed, so x is midway between 33.33 and -50, about -8.33.
    EXPECT_NEAR(target->x(), reached + (-50 - reached) / 2, 1e-9);  // from where the first stood
    // Runs well past the moment the first tween would have ended, so a completion left over from
    // it would show up below.
    scheduler.advance(500);
    EXPECT_DOUBLE_EQ(target->x(), -50);
    EXPECT_DOUBLE_EQ(target->y(), 50);  // the other property was not touched
    EXPECT_FALSE(firstCompleted);
    EXPECT_EQ(secondCompleted, 1);
}

TEST_F(TweenTest, TheDelayLeavesThePropertyAloneAndTheStartIsReadWhenItEnds) {
    target->setOpacity(1);
    Tween::to(ticker, *target, "opacity", 0, milliseconds(100), TweenOptions().delayedBy(milliseconds(2000)));
    scheduler.advance(1000);
    EXPECT_DOUBLE_EQ(target->opacity(), 1);
    // Changed during the delay on purpose: the fade must start from 0.8 and not from the 1 that
    // held when the tween was created.
    target->setOpacity(0.8);
    scheduler.advance(1067);  // the frame at 2067 ms is 67 ms into the fade, from 0.8
    // 67 of 100 ms leave 33 % of 0.8, which is 0.264.
    EXPECT_NEAR(target->opacity(), 0.8 * (1 - 0.67), 1e-9);
    scheduler.advance(100);
    EXPECT_DOUBLE_EQ(target->opacity(), 0);
}

TEST_F(TweenTest, AGivenStartValueIsUsed) {
    target->setX(500);
    Tween::to(ticker, *target, "x", 100, milliseconds(200), TweenOptions().startingAt(0));
    scheduler.advance(100);
    // Half way from the given 0 to 100; the 500 set before plays no part.
    EXPECT_DOUBLE_EQ(target->x(), 50);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    bool completed = false;
    Tween::to(ticker, *target, "x", 100, milliseconds(300), TweenOptions().whenDone([&] { completed = true; }));
    scheduler.advance(100);
    target.reset();
    // The ticker is idle at once, without waiting for another frame to notice that the clip is
    // gone.
    EXPECT_FALSE(ticker.active());
    scheduler.advance(1000);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, StopLeavesTheValueWhereItStoodWithoutCompletion) {
    target->setX(0);
    bool completed = false;
    Tween::to(ticker, *target, "x", 300, milliseconds(300), TweenOptions().whenDone([&] { completed = true; }));
    scheduler.advance(100);
    Tween::stop(*target, "x");
    Tween::stop(*target, "x");  // none running: nothing happens
    scheduler.advance(1000);
    // The value reached at 100 ms of 300, unchanged by the second that followed.
    EXPECT_DOUBLE_EQ(target->x(), 100);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ticker.active());
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenOfTheSameProperty) {
    // A tooltip: fade in, then after a pause fade out.
    target->setOpacity(0);
    int fadeOuts = 0;
    Tween::to(ticker, *target, "opacity", 0.9, milliseconds(1000), TweenOptions().whenDone([&] {
        // Runs inside the completion of the tween on the same property, so finishing the old one
        // must not remove the new one.
        Tween::to(ticker, *target, "opacity", 0, milliseconds(500),
                  TweenOptions().delayedBy(milliseconds(2000)).whenDone([&] { ++fadeOuts; }));
    }));
    scheduler.advance(1000);
    EXPECT_DOUBLE_EQ(target->opacity(), 0.9);
    EXPECT_TRUE(Tween::running(*target, "opacity"));
    scheduler.advance(2000);
    // At 3000 ms the pause has just ended and the fade is at its very start, so the value still
    // holds. The fade is over at 3500 ms, before the next check at 3600.
    EXPECT_DOUBLE_EQ(target->opacity(), 0.9);
    scheduler.advance(600);
    EXPECT_DOUBLE_EQ(target->opacity(), 0);
    EXPECT_EQ(fadeOuts, 1);
    EXPECT_FALSE(ticker.active());
}

TEST_F(TweenTest, CompletionMayDeleteTheTarget) {
    // The unique_ptr gives up the clip because the completion deletes it; otherwise it would be
    // deleted twice.
    Clip* raw = target.release();
    Tween::to(ticker, *raw, "x", 10, milliseconds(100), TweenOptions().whenDone([raw] { delete raw; }));
    // Still has 200 ms to go when the x tween's completion deletes the clip at 100 ms. It must end
    // with the clip, which is why the ticker is idle at 200 ms.
    Tween::to(ticker, *raw, "y", 10, milliseconds(300));
    scheduler.advance(200);
    EXPECT_FALSE(ticker.active());
}

}  // namespace
}  // namespace roulette
