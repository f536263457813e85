/*
 * Feeds timed accelerometer readings to the detector on a virtual clock and compares the verdict
 * for each with the expected one: still, shake or dropped. A verdict depends on the readings
 * before it and on the time since the last shake, so each case has its own clock and detector and
 * plays its steps in order. A separate test asks the detector directly whether its lock is still
 * on.
 */
#include "app/ShakeDetector.h"

#include "platform/testing/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace roulette {
namespace {

using R = ShakeDetector::Reading;

struct ShakeStep {
    std::int64_t atMs;  // virtual time of the reading
    AccelerometerReading value;
    R expected;
};

struct ShakeCase {
    const char* name;
    std::vector<ShakeStep> steps;
};

class ShakeCases : public testing::TestWithParam<ShakeCase> {};

TEST_P(ShakeCases, FollowTheRiseAndTheLock) {
    VirtualScheduler clock;
    ShakeDetector detector(clock);
    int index = 0;
    for (const ShakeStep& step : GetParam().steps) {
        // Step times are absolute, so the clock moves by the difference: from 30 to 809 is 779 ms.
        // Steps must therefore be listed in rising time.
        clock.advance(step.atMs - clock.nowMs());
        EXPECT_EQ(detector.reading(step.value), step.expected) << GetParam().name << ", reading " << index;
        ++index;
    }
}

// In the 800 ms case the shake comes at 10, so 809 is 799 ms later and still locked, while 810 is
// free again.
INSTANTIATE_TEST_SUITE_P(
    Readings, ShakeCases,
    testing::Values(ShakeCase{"the first reading never counts", {{0, {5, 5, 5}, R::Still}, {10, {5, 5, 5}, R::Still}}},
                    ShakeCase{
                        "a rise on any axis above 1.5",
                        {{0, {0, 0, 0}, R::Still}, {10, {0, 0, 1.6}, R::Shake}, {900, {0, 1.6 + 1.6, 1.6}, R::Shake}}},
                    ShakeCase{"exactly 1.5 is no shake", {{0, {0, 0, 0}, R::Still}, {10, {1.5, 1.5, 1.5}, R::Still}}},
                    ShakeCase{"a fall never counts", {{0, {3, 3, 3}, R::Still}, {10, {0, 0, 0}, R::Still}}},
                    ShakeCase{"a shake within 800 ms is dropped",
                              {{0, {0, 0, 0}, R::Still},
                               {10, {2, 0, 0}, R::Shake},
                               {20, {0, 0, 0}, R::Still},
                               {30, {2, 0, 0}, R::Dropped},
                               {809, {0, 0, 4}, R::Dropped},
                               {810, {4, 0, 0}, R::Shake}}},
                    // The dropped reading does not become the previous one: the rise counts from 0.
                    ShakeCase{"a dropped reading is not the previous one",
                              {{0, {0, 0, 0}, R::Still},
                               {10, {2, 0, 0}, R::Shake},
                               {20, {0, 0, 0}, R::Still},
                               {30, {3, 0, 0}, R::Dropped},
                               {900, {1.7, 0, 0}, R::Shake}}}),
    [](const testing::TestParamInfo<ShakeCase>& param) {
        std::string name;
        for (const char c : std::string(param.param.name)) {
            // GoogleTest allows only letters, digits and underscores in these names, so "above
            // 1.5" becomes above_1_5.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(ShakeDetector, LockEndsAfter800Ms) {
    VirtualScheduler clock;
    ShakeDetector detector(clock);
    detector.reading({0, 0, 0});
    detector.reading({0, 2, 0});
    EXPECT_TRUE(detector.shaked());
    // The lock holds 799 ms after the shake and is over at exactly 800.
    clock.advance(799);
    EXPECT_TRUE(detector.shaked());
    clock.advance(1);
    EXPECT_FALSE(detector.shaked());
}

}  // namespace
}  // namespace roulette
