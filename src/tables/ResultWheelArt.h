#pragma once

class QPointF;

namespace roulette {

class Clip;

// The art of the result wheel, `MGameResultBG`: a European wheel drawn with vector paths
// (37 pockets in wheel order, red, black and the green zero, each with its number), the
// turning part `wheel` (a WheelTurn) with its 37 balls `RollWheel.a0` to `RollWheel.a36`,
// each lying in the pocket of its number, and a fixed marker at the top that points at the
// pocket the wheel stops on.
class ResultWheelArt {
public:
    static constexpr double kSize = 180;  // diameter of the wheel
    static constexpr double kMarkerHeight = 12;
    static constexpr double kBallRadius = 5;
    // Distance of a ball's centre from the wheel's centre.
    static constexpr double kBallTrack = 50;

    [[nodiscard]] static Clip* create();
    // The wheel's centre in the coordinates of MGameResultBG.
    [[nodiscard]] static QPointF centre();
};

}  // namespace roulette
