/*
 * Builds the table's audio one sample at a time, asking the motion when the ball rolls and when it
 * rests. The noise and its filter live on between calls, so successive blocks join without a jump.
 * Flutter and click are worked out from the absolute sample number instead.
 */
#include "camera/TableSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace roulette::studio {

namespace {

constexpr double kClickSeconds = 0.05;
constexpr double kClickHz = 2400;

}  // namespace

void TableSound::render(const WheelMotion& motion, std::int64_t first, int count, std::vector<float>* out) {
    const auto rest = motion.restTime();
    out->reserve(out->size() + static_cast<std::size_t>(count));
    // Whether the ball rolls changes slowly: ask once per millisecond of samples.
    bool rolling = false;
    std::int64_t askedAt = -1;
    for (int i = 0; i < count; ++i) {
        const std::int64_t sample = first + i;
        const std::int64_t ms = sample * 1000 / kSampleRate;
        if (ms != askedAt) {
            askedAt = ms;
            rolling = motion.at(WheelMotion::Time(ms)).rolling;
        }
        // Unsigned overflow wraps, which this generator relies on. It also runs while the ball is
        // still, so the filter never starts cold.
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        rumble += 0.08f * (white - rumble);
        const double t = static_cast<double>(sample) / kSampleRate;
        // A rolling ball: rumble with a flutter at the rate it passes the pockets' frets.
        float value =
            rolling ? rumble * 0.8f * static_cast<float>(0.7 + 0.3 * std::sin(2 * std::numbers::pi * 9 * t)) : 0.0f;
        if (rest) {
            const double since = t - std::chrono::duration<double>(*rest).count();
            // Measured from the rest time, not the block's start, so a click cut by a block's end
            // continues in the next.
            if (since >= 0 && since < kClickSeconds) {
                value +=
                    static_cast<float>(0.8 * std::exp(-since * 90) * std::sin(2 * std::numbers::pi * kClickHz * since));
            }
        }
        out->push_back(std::clamp(value, -1.0f, 1.0f));
    }
}

}  // namespace roulette::studio
