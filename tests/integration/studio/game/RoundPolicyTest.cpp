/*
 * Checks the round rules and the number source without a clock or a running table. The policy
 * calls need no object: they get the phase, the timing and the scale as arguments, and the tests
 * feed one answer into the next call, so transitions and durations are checked together. Each
 * drawer test builds its own drawers and compares them with the fixed list for seed 42, which
 * shows whether scripted numbers or cancel draws have moved the generator on.
 */
#include "game/ResultDrawer.h"
#include "game/RoundPolicy.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace roulette::studio {
namespace {

using std::chrono::milliseconds;

// Betting 20 s, spin 6 s, pause 9 s and no random cancels. The pause is odd on purpose of the
// halves: 4.5 s each, so rounding to whole seconds would show.
constexpr RoundTiming kTiming{20, 6, 9, 0.0};

// The first twelve numbers for seed 42; std::mt19937_64 is the same on every platform.
const std::vector<int> kSeed42{1, 26, 17, 16, 12, 5, 5, 0, 1, 6, 17, 17};

// `count` may be at most 12, the length of kSeed42; beyond that the end iterator would run past
// the list.
std::vector<int> firstOfSeed42(std::size_t count) {
    return {kSeed42.begin(), kSeed42.begin() + static_cast<long>(count)};
}

struct PhaseStep {
    RoundPhase from;
    bool cancelDrawn;
    RoundPhase to;
    milliseconds durationOfTo;  // at 1000 ms per second
};

class StudioRoundPolicySequence : public testing::TestWithParam<PhaseStep> {};

TEST_P(StudioRoundPolicySequence, NextPhaseAndItsDuration) {
    const PhaseStep step = GetParam();
    const RoundPhase next = RoundPolicy::nextPhase(step.from, step.cancelDrawn);
    EXPECT_EQ(next, step.to);
    // The duration asked for is that of the phase just entered, not of the one left: Idle to
    // Betting expects 20000 ms.
    EXPECT_EQ(RoundPolicy::duration(next, kTiming, 1000), step.durationOfTo);
}

// Result or Cancelled takes the first half of the pause and Pause the second: 4500 + 4500 = 9000
// ms.
INSTANTIATE_TEST_SUITE_P(
    Steps, StudioRoundPolicySequence,
    testing::Values(PhaseStep{RoundPhase::Idle, false, RoundPhase::Betting, milliseconds(20000)},
                    PhaseStep{RoundPhase::Betting, false, RoundPhase::Spinning, milliseconds(6000)},
                    // A cancel is drawn only at the end of the spin; during betting it changes nothing.
                    PhaseStep{RoundPhase::Betting, true, RoundPhase::Spinning, milliseconds(6000)},
                    PhaseStep{RoundPhase::Spinning, false, RoundPhase::Result, milliseconds(4500)},
                    PhaseStep{RoundPhase::Spinning, true, RoundPhase::Cancelled, milliseconds(4500)},
                    // An odd pause: the two halves still add up to the whole pause.
                    PhaseStep{RoundPhase::Result, false, RoundPhase::Pause, milliseconds(4500)},
                    PhaseStep{RoundPhase::Cancelled, false, RoundPhase::Pause, milliseconds(4500)},
                    PhaseStep{RoundPhase::Pause, false, RoundPhase::Betting, milliseconds(20000)}));

TEST(StudioRoundPolicy, WholeGameLastsItsSecondsAtAnyScale) {
    // At 1 ms per second half the pause would be 4.5 ms, which whole milliseconds cannot hold. The
    // total of 35 ms then comes out only if the two parts together still make 9.
    for (int msPerSecond : {1000, 10, 1}) {
        RoundPhase phase = RoundPhase::Betting;
        milliseconds total(0);
        // The game starts and ends in Betting, so the condition can be tested only after the first
        // step.
        do {
            total += RoundPolicy::duration(phase, kTiming, msPerSecond);
            phase = RoundPolicy::nextPhase(phase, false);
        } while (phase != RoundPhase::Betting);
        EXPECT_EQ(total, milliseconds((20 + 6 + 9) * msPerSecond)) << msPerSecond;
    }
    // The warning comes 5 s before betting ends: 20 - 5 = 15 s, or 150 ms at 10 ms per second.
    EXPECT_EQ(RoundPolicy::closingSoonAfter(kTiming, 1000), milliseconds(15000));
    EXPECT_EQ(RoundPolicy::closingSoonAfter(kTiming, 10), milliseconds(150));
}

TEST(StudioRoundPolicy, OnlyBettingAndSpinningCanBeCancelled) {
    EXPECT_TRUE(RoundPolicy::underWay(RoundPhase::Betting));
    EXPECT_TRUE(RoundPolicy::underWay(RoundPhase::Spinning));
    for (RoundPhase phase : {RoundPhase::Idle, RoundPhase::Result, RoundPhase::Pause, RoundPhase::Cancelled}) {
        EXPECT_FALSE(RoundPolicy::underWay(phase)) << RoundPolicy::name(phase);
    }
}

// `usable` says whether the timing passes as given; `clamped` is what clamping must make of it,
// the same values when it is usable.
struct TimingCase {
    RoundTiming timing;
    bool usable;
    RoundTiming clamped;
};

class StudioRoundPolicyTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(StudioRoundPolicyTiming, ProblemsAndClamping) {
    const TimingCase c = GetParam();
    EXPECT_EQ(!RoundPolicy::timingProblem(c.timing).has_value(), c.usable);
    const RoundTiming clamped = RoundPolicy::clamped(c.timing);
    EXPECT_EQ(clamped.bettingSeconds, c.clamped.bettingSeconds);
    EXPECT_EQ(clamped.spinSeconds, c.clamped.spinSeconds);
    EXPECT_EQ(clamped.pauseSeconds, c.clamped.pauseSeconds);
    // Exact comparison works because the expected rate is either the input itself or one of the
    // bounds 0.0 and 1.0.
    EXPECT_EQ(clamped.cancelRate, c.clamped.cancelRate);
    // What clamping returns must pass the check itself, so both functions have to keep the same
    // limits.
    EXPECT_FALSE(RoundPolicy::timingProblem(clamped).has_value());
}

// Each row breaks one limit or sits right on it, except the all-zero one, which breaks all three
// lower limits for seconds. NaN needs its own row: it compares false with both bounds, so a plain
// range check would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, StudioRoundPolicyTiming,
    testing::Values(
        // The client opens betting only for a timer above 10 s.
        TimingCase{{11, 1, 1, 0.0}, true, {11, 1, 1, 0.0}}, TimingCase{{10, 5, 8, 0.0}, false, {11, 5, 8, 0.0}},
        TimingCase{{0, 0, 0, 0.0}, false, {11, 1, 1, 0.0}}, TimingCase{{25, -3, 8, 0.0}, false, {25, 1, 8, 0.0}},
        TimingCase{{25, 5, 8, 1.0}, true, {25, 5, 8, 1.0}}, TimingCase{{25, 5, 8, 1.5}, false, {25, 5, 8, 1.0}},
        TimingCase{{25, 5, 8, -0.1}, false, {25, 5, 8, 0.0}},
        TimingCase{{25, 5, 8, std::nan("")}, false, {25, 5, 8, 0.0}}));

// A draw that gives nothing is stored as -1, which is no roulette number, so the comparison fails
// with a readable list.
std::vector<int> draw(ResultDrawer& drawer, int count) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(drawer.next().value_or(-1));
    }
    return numbers;
}

TEST(StudioResultDrawer, SeedGivesAFixedSequence) {
    ResultDrawer drawer(42);
    EXPECT_EQ(draw(drawer, 12), kSeed42);
    ResultDrawer again(42);
    ResultDrawer other(43);
    EXPECT_EQ(draw(again, 12), kSeed42);
    EXPECT_NE(draw(other, 12), kSeed42);
}

TEST(StudioResultDrawer, EveryNumberComesUpAboutEquallyOften) {
    for (const std::optional<std::uint64_t> seed : {std::optional<std::uint64_t>(7), std::optional<std::uint64_t>()}) {
        ResultDrawer drawer(seed);
        std::array<int, 37> counts{};
        constexpr int kDraws = 37 * 400;
        for (int i = 0; i < kDraws; ++i) {
            const auto number = drawer.next();
            ASSERT_TRUE(number.has_value());
            // ASSERT rather than EXPECT: a number outside 0 to 36 would index past the 37 counters
            // below.
            ASSERT_GE(*number, 0);
            ASSERT_LE(*number, 36);
            ++counts[static_cast<std::size_t>(*number)];
        }
        // 400 expected each; the bounds lie more than 7 standard deviations out.
        for (std::size_t n = 0; n < counts.size(); ++n) {
            // The standard deviation is the root of 400 * 36/37, about 19.7, so 140 away from 400
            // is about 7.1 of them. The unseeded run differs each time and needs that room.
            EXPECT_GT(counts[n], 260) << "number " << n << (seed ? " seeded" : " secure");
            EXPECT_LT(counts[n], 540) << "number " << n << (seed ? " seeded" : " secure");
        }
    }
}

TEST(StudioResultDrawer, ScriptedNumbersComeFirstThenTheSequenceGoesOn) {
    ResultDrawer drawer(42);
    EXPECT_TRUE(drawer.queue(17));
    EXPECT_TRUE(drawer.queue(0));
    EXPECT_TRUE(drawer.queue(36));
    // Refused numbers leave nothing in the queue: the next three draws are exactly the accepted
    // ones.
    EXPECT_FALSE(drawer.queue(37));
    EXPECT_FALSE(drawer.queue(-1));
    EXPECT_TRUE(drawer.hasScripted());
    EXPECT_EQ(draw(drawer, 3), (std::vector<int>{17, 0, 36}));
    EXPECT_FALSE(drawer.hasScripted());
    // Scripted numbers do not use up the seeded sequence.
    EXPECT_EQ(draw(drawer, 4), firstOfSeed42(4));
}

TEST(StudioResultDrawer, CancelDrawsFollowTheRate) {
    ResultDrawer never(42);
    ResultDrawer always(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(never.drawCancel(0.0));
        EXPECT_TRUE(always.drawCancel(1.0));
    }
    // Neither rate draws from the generator, so the seeded numbers are unchanged.
    EXPECT_EQ(draw(never, 5), firstOfSeed42(5));
    EXPECT_EQ(draw(always, 5), firstOfSeed42(5));

    ResultDrawer sometimes(5);
    int cancelled = 0;
    for (int i = 0; i < 4000; ++i) {
        cancelled += sometimes.drawCancel(0.25) ? 1 : 0;
    }
    // 4000 * 0.25 gives 1000 expected cancels with a standard deviation of about 27, so the bounds
    // leave 200 on either side.
    EXPECT_GT(cancelled, 800);
    EXPECT_LT(cancelled, 1200);
}

}  // namespace
}  // namespace roulette::studio
