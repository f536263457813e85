/*
 * Feeds scripted presses, moves and releases to a fresh TwoFingerTap for each case and compares
 * how many releases report a tap with the expected number. Each TapCase carries its own steps,
 * which the test body plays in order, so timing and positions come from the table alone and no
 * clock is involved.
 */
#include "display/TwoFingerTap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette {
namespace {

struct Step {
    // Any letter other than 'p' and 'm' is played as a release.
    char kind;  // 'p' press, 'm' move, 'r' release
    int id;
    double x;
    double y;
    // Not passed on for a move, so a time given there has no effect on the result.
    std::int64_t timeMs;
};

struct TapCase {
    const char* what;
    std::vector<Step> steps;
    int taps;
};

class TwoFingerTapCase : public testing::TestWithParam<TapCase> {};

TEST_P(TwoFingerTapCase, RecognisesOnlyAShortStillTapOfTwoFingers) {
    TwoFingerTap detector;
    int taps = 0;
    for (const Step& s : GetParam().steps) {
        if (s.kind == 'p') {
            detector.press(s.id, s.x, s.y, s.timeMs);
        } else if (s.kind == 'm') {
            detector.move(s.id, s.x, s.y);
        } else {
            // Adding up the releases also catches a tap reported twice: Quick expects 1 from its
            // two releases together.
            taps += detector.release(s.id, s.x, s.y, s.timeMs) ? 1 : 0;
        }
    }
    EXPECT_EQ(taps, GetParam().taps);
}

// The limit includes its end: the last finger up at 300 ms still counts, at 301 ms it does not. A
// shift of 5 by 5 is tolerated, one of 40 is a drag.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TwoFingerTapCase,
    testing::Values(
        TapCase{"Quick", {{'p', 1, 0, 0, 0}, {'p', 2, 50, 0, 30}, {'r', 1, 0, 0, 150}, {'r', 2, 50, 0, 160}}, 1},
        TapCase{"SmallJitter",
                {{'p', 1, 0, 0, 0}, {'p', 2, 50, 0, 10}, {'m', 1, 5, 5, 50}, {'r', 2, 52, 3, 100}, {'r', 1, 5, 5, 120}},
                1},
        TapCase{
            "AtTheTimeLimit", {{'p', 1, 0, 0, 0}, {'p', 2, 50, 0, 0}, {'r', 1, 0, 0, 300}, {'r', 2, 50, 0, 300}}, 1},
        TapCase{"TooSlow", {{'p', 1, 0, 0, 0}, {'p', 2, 50, 0, 0}, {'r', 1, 0, 0, 200}, {'r', 2, 50, 0, 301}}, 0},
        TapCase{"OneFinger", {{'p', 1, 0, 0, 0}, {'r', 1, 0, 0, 50}}, 0},
        TapCase{"ThreeFingers",
                {{'p', 1, 0, 0, 0},
                 {'p', 2, 50, 0, 0},
                 {'p', 3, 90, 0, 10},
                 {'r', 1, 0, 0, 50},
                 {'r', 2, 50, 0, 50},
                 {'r', 3, 90, 0, 60}},
                0},
        TapCase{"Dragged",
                {{'p', 1, 0, 0, 0}, {'p', 2, 50, 0, 0}, {'m', 2, 90, 0, 50}, {'r', 1, 0, 0, 100}, {'r', 2, 90, 0, 100}},
                0},
        TapCase{
            "OneAfterTheOther", {{'p', 1, 0, 0, 0}, {'r', 1, 0, 0, 50}, {'p', 2, 50, 0, 60}, {'r', 2, 50, 0, 100}}, 0},
        TapCase{"TwoTapsInARow",
                {{'p', 1, 0, 0, 0},
                 {'p', 2, 50, 0, 0},
                 {'r', 1, 0, 0, 100},
                 {'r', 2, 50, 0, 100},
                 {'p', 3, 0, 0, 500},
                 {'p', 4, 50, 0, 500},
                 {'r', 3, 0, 0, 600},
                 {'r', 4, 50, 0, 600}},
                2}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace roulette
