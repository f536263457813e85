#pragma once

#include <optional>

namespace roulette {

// The timeline of the result wheel's one turn: frame 1 shows pocket 0 of the wheel order
// under the marker, and every pocket lasts kFramesPerPocket frames. The frame of a number
// is the first frame of its pocket; it carries the label "a" + the number.
class WheelFrames {
public:
    static constexpr int kPockets = 37;
    static constexpr int kFramesPerPocket = 2;
    static constexpr int kTotalFrames = kPockets * kFramesPerPocket;
    // Frames the wheel turns through before it stops on the number.
    static constexpr int kRunFrames = 20;

    // The frame labelled for `number`; nothing outside 0 to 36.
    [[nodiscard]] static std::optional<int> frameOf(int number);
    // The frame the wheel starts from to stop on frame `target`: 20 frames before it, or 20
    // frames before the last frame when the target is one of the first 20.
    [[nodiscard]] static int startFrame(int target, int lastFrame);
    // The wheel's turn at a frame, in degrees clockwise; the pocket of `frameOf(n)` is then
    // under the marker at the top.
    [[nodiscard]] static double rotationAt(int frame);
    // The angle of a pocket's centre on the wheel, clockwise from the top, in degrees.
    [[nodiscard]] static double pocketAngle(int wheelPosition);
};

}  // namespace roulette
