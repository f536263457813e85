#pragma once

#include "camera/WheelMotion.h"

#include <cstdint>
#include <vector>

namespace roulette::studio {

// The table's sound track, synthesised: a low rumble of the ball rolling while it moves over
// the wheel, and a short click when it drops into its pocket. Mono samples from -1 to 1.
class TableSound {
public:
    static constexpr int kSampleRate = 44100;

    // Appends `count` samples starting at sample `first` of the camera's timeline.
    void render(const WheelMotion& motion, std::int64_t first, int count, std::vector<float>* out);

private:
    std::uint32_t noise = 0x1234567;
    float rumble = 0;  // low-passed noise
};

}  // namespace roulette::studio
