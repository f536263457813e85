/*
 * Runs the countdown on a VirtualScheduler, so seconds pass only when a test advances them and
 * exact millisecond edges can be checked. The fixture counts the two callbacks, onEndingSoon and
 * onOver, and the tests compare those counts with the text and colour shown. A table covers whole
 * runs; single tests cover stopping, restarting and lengths of zero or less.
 */
#include "games/Countdown.h"

#include "platform/testing/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace roulette {
namespace {

// Names each case of a table after its `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& entry) const {
        return entry.param.name;
    }
};

// What the countdown shows at one second after its start, and what it raised by then.
struct Second {
    std::string text;
    CountdownColor color;
    // Running totals since the start rather than events of this second, so they stay at 1 once
    // raised.
    int endingSoon;
    int over;
};

// `bySecond` may be shorter than the run: "Six" and "Twelve" check only their first two readings.
struct CountdownCase {
    const char* name;
    int seconds;
    std::vector<Second> bySecond;  // index 0 is right after start
};

// A countdown on virtual time that counts the moments it raises.
class CountdownTest : public testing::Test {
protected:
    CountdownTest() {
        countdown.onEndingSoon = [this] {
            ++endingSoon;
            // Read inside the callback, this shows whether the colour has already changed by the
            // time the moment is raised.
            colourAtEndingSoon = countdown.color();
        };
        countdown.onOver = [this] { ++over; };
    }

    // Declared before the countdown, which is built from it, and so also destroyed after it.
    VirtualScheduler scheduler;
    Countdown countdown{scheduler};
    int endingSoon = 0;
    int over = 0;
    CountdownColor colourAtEndingSoon = CountdownColor::Green;
};

// CountdownTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CountdownRun : public CountdownTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownRun, ShowsEverySecondAndRaisesItsMomentsOnce) {
    const CountdownCase& run = GetParam();
    countdown.initialize();
    countdown.start(run.seconds);
    for (std::size_t second = 0; second < run.bySecond.size(); ++second) {
        if (second > 0) {
            scheduler.advance(1000);
        }
        const Second& expected = run.bySecond[second];
        SCOPED_TRACE("second " + std::to_string(second));
        EXPECT_EQ(countdown.text(), expected.text);
        EXPECT_EQ(countdown.color(), expected.color);
        EXPECT_EQ(endingSoon, expected.endingSoon);
        EXPECT_EQ(over, expected.over);
    }
    // A further minute outlasts every length in the table, so the shortened cases finish too, and
    // a second onOver would show up in the count.
    scheduler.advance(60'000);
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(countdown.running());
    // Runs of five seconds or less never raise the moment and have no colour to check.
    if (endingSoon > 0) {
        EXPECT_EQ(colourAtEndingSoon, CountdownColor::Yellow);
    }
}

constexpr auto G = CountdownColor::Green;
constexpr auto Y = CountdownColor::Yellow;
constexpr auto R = CountdownColor::Red;

// "Eight" turns yellow and raises ending soon when it ticks down to 5, then turns red at 0. "Five"
// and "Three" start at or below that mark and stay green to the end, so the moment depends on
// ticking down to 5, not on having little time left. "Six" reaches it with its first tick.
INSTANTIATE_TEST_SUITE_P(
    Lengths, CountdownRun,
    testing::Values(
        CountdownCase{"Eight",
                      8,
                      {{"08", G, 0, 0},
                       {"07", G, 0, 0},
                       {"06", G, 0, 0},
                       {"05", Y, 1, 0},
                       {"04", Y, 1, 0},
                       {"03", Y, 1, 0},
                       {"02", Y, 1, 0},
                       {"01", Y, 1, 0},
                       {"00", R, 1, 1}}},
        CountdownCase{
            "Five",
            5,
            {{"05", G, 0, 0}, {"04", G, 0, 0}, {"03", G, 0, 0}, {"02", G, 0, 0}, {"01", G, 0, 0}, {"00", R, 0, 1}}},
        CountdownCase{"Three", 3, {{"03", G, 0, 0}, {"02", G, 0, 0}, {"01", G, 0, 0}, {"00", R, 0, 1}}},
        CountdownCase{"Six", 6, {{"06", G, 0, 0}, {"05", Y, 1, 0}}},
        CountdownCase{"Twelve", 12, {{"12", G, 0, 0}, {"11", G, 0, 0}}}),
    CaseName());

TEST_F(CountdownTest, FiveSecondsNeverRaiseEndingSoonAndEndRedAfterFiveSeconds) {
    countdown.start(5);
    // Four ticks have passed after 4999 ms, leaving 5 - 4 = 1; the last millisecond completes the
    // fifth.
    scheduler.advance(4999);
    EXPECT_EQ(over, 0);
    EXPECT_EQ(countdown.text(), "01");
    scheduler.advance(1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(endingSoon, 0);
    EXPECT_EQ(countdown.color(), CountdownColor::Red);
}

TEST_F(CountdownTest, StopInTheYellowPhaseLeavesAYellowZeroAndRaisesNothing) {
    countdown.start(8);
    scheduler.advance(4000);
    ASSERT_EQ(countdown.text(), "04");
    countdown.stopTimer();
    EXPECT_EQ(countdown.text(), "00");
    // Stopping clears the digits but keeps the colour; red appears only when the time has run out.
    EXPECT_EQ(countdown.color(), CountdownColor::Yellow);
    scheduler.advance(20'000);
    EXPECT_EQ(over, 0);
    EXPECT_EQ(countdown.text(), "00");
    // Nothing may stay scheduled after a stop.
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

TEST_F(CountdownTest, RestartReplacesTheCountdownInProgressWithAFreshOne) {
    countdown.start(8);
    scheduler.advance(3500);  // yellow, half a second into "05"
    ASSERT_EQ(countdown.color(), CountdownColor::Yellow);
    countdown.start(7);
    EXPECT_EQ(countdown.text(), "07");
    EXPECT_EQ(countdown.color(), CountdownColor::Green);
    // The old countdown was due to tick 500 ms after the restart; had that tick survived, the text
    // would already be past "06" here.
    scheduler.advance(1000);
    EXPECT_EQ(countdown.text(), "06");  // a whole second from the restart, not the old period
    scheduler.advance(6000);
    // Each run reached 5 once, which makes two, but only the second run reached its end.
    EXPECT_EQ(endingSoon, 2);
    EXPECT_EQ(over, 1);
}

// The parameter is a length in seconds that leaves nothing to count.
class CountdownOfNoTime : public CountdownTest, public testing::WithParamInterface<int> {};

TEST_P(CountdownOfNoTime, EndsOnTheNextTurnInsteadOfCountingForever) {
    countdown.start(GetParam());
    EXPECT_EQ(over, 0) << "never inside start";
    EXPECT_EQ(countdown.text(), "00");
    // Runs what is due without moving the clock, so the end needs a turn of the loop but no time.
    // A length of -3 behaves like 0.
    scheduler.runPending();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(countdown.color(), CountdownColor::Red);
    scheduler.advance(60'000);
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(countdown.running());
}

INSTANTIATE_TEST_SUITE_P(Seconds, CountdownOfNoTime, testing::Values(0, -3));

TEST_F(CountdownTest, ZeroStoppedBeforeItsTurnRaisesNothing) {
    countdown.start(0);
    // The end is already scheduled at this point, so the stop has to cancel it.
    countdown.stopTimer();
    scheduler.advance(1000);
    EXPECT_EQ(over, 0);
}

TEST(CountdownDigits, PadsBelowTenOnly) {
    EXPECT_EQ(Countdown::twoDigits(0), "00");
    EXPECT_EQ(Countdown::twoDigits(9), "09");
    EXPECT_EQ(Countdown::twoDigits(10), "10");
    // Two digits is a minimum width; longer numbers are not cut.
    EXPECT_EQ(Countdown::twoDigits(120), "120");
}

}  // namespace
}  // namespace roulette
