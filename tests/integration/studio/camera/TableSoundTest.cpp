// The camera's sound track: quiet while the ball lies still, the ball heard while it rolls,
// and a click as it drops into its pocket.

#include "camera/TableSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace roulette::studio {
namespace {

using namespace std::chrono_literals;

// The loudest sample of the sound from `from` for `length`.
float peak(TableSound& sound, const WheelMotion& motion, WheelMotion::Time from, WheelMotion::Time length) {
    std::vector<float> samples;
    const auto at = [](WheelMotion::Time t) { return t.count() * TableSound::kSampleRate / 1000; };
    sound.render(motion, at(from), static_cast<int>(at(from + length) - at(from)), &samples);
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    return loudest;
}

TEST(TableSound, SilentAtRestRollingWhileTheBallMovesAndAClickAsItLands) {
    WheelMotion motion;
    TableSound sound;
    EXPECT_EQ(peak(sound, motion, 1s, 500ms), 0);  // before any spin
    motion.spin(2s);
    motion.land(4s, 6s, 17);
    const float rolling = peak(sound, motion, 3s, 500ms);
    EXPECT_GT(rolling, 0.05f);
    EXPECT_LE(rolling, 1.0f);
    // The click stands out over the rolling that just ended, then all is quiet.
    EXPECT_GT(peak(sound, motion, 6s, 20ms), rolling);
    EXPECT_EQ(peak(sound, motion, 6s + 100ms, 1s), 0);
}

}  // namespace
}  // namespace roulette::studio
