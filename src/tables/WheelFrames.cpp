/*
 * Converts between numbers, timeline frames and angles, where wheel position 0 gives frame 1 and
 * position 36 gives frame 73.
 */
#include "tables/WheelFrames.h"

#include "tables/BetSpotCatalogue.h"

namespace roulette {

std::optional<int> WheelFrames::frameOf(int number) {
    const std::optional<int> position = BetSpotCatalogue::wheelPosition(number);
    if (!position) {
        return std::nullopt;
    }
    return 1 + *position * kFramesPerPocket;
}

// With 74 frames, target 30 starts at 10, while target 20 starts at 54 because 20 - 20 would give
// frame 0.
int WheelFrames::startFrame(int target, int lastFrame) {
    return target > kRunFrames ? target - kRunFrames : lastFrame - kRunFrames;
}

double WheelFrames::rotationAt(int frame) {
    return -360.0 * (frame - 1) / kTotalFrames;
}

double WheelFrames::pocketAngle(int wheelPosition) {
    return 360.0 * wheelPosition / kPockets;
}

}  // namespace roulette
