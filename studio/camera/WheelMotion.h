#pragma once

#include <array>
#include <chrono>
#include <optional>

namespace roulette::studio {

// Where the wheel and the ball are at any moment of the camera's timeline, as plain values.
// The wheel turns at a steady speed; the ball sits in its last pocket until a spin launches
// it round the track against the wheel; once the number is known it slows into that
// number's pocket and rests there exactly at the rest time; a cancelled spin takes the ball
// off the wheel until the next spin. Angles are in turns (1 is a full circle), clockwise
// from the top.
class WheelMotion {
public:
    using Time = std::chrono::milliseconds;

    // The numbers of a European wheel in the order of their pockets, clockwise.
    static constexpr std::array<int, 37> kPockets = {0,  32, 15, 19, 4,  21, 2,  25, 17, 34, 6, 27, 13,
                                                     36, 11, 30, 8,  23, 10, 5,  24, 16, 33, 1, 20, 14,
                                                     31, 9,  22, 18, 29, 7,  28, 12, 35, 3,  26};
    static constexpr double kWheelTurnsPerSecond = 0.25;
    static constexpr double kBallTurnsPerSecond = -0.8;  // on the track, against the wheel

    // The angle of a number's pocket on the wheel, in turns from the wheel's zero.
    [[nodiscard]] static double pocketAngle(int number);

    struct Pose {
        double wheelAngle = 0;  // turns
        double ballAngle = 0;   // turns, on the screen
        double ballRadius = 0;  // 1 on the track, 0 in the pockets
        bool ballShown = true;
        bool rolling = false;  // the ball moves over the wheel (the sound of a spin)
    };

    // The ball leaves its pocket at `at`.
    void spin(Time at);
    // The spin ends with `number`: known at `knownAt`, the ball at rest in its pocket at `restAt`.
    void land(Time knownAt, Time restAt, int number);
    // The spin ends without a number at `at`.
    void cancel(Time at);

    [[nodiscard]] Pose at(Time t) const;
    // When the ball comes (or came) to rest in the current spin; nothing before a number is known.
    [[nodiscard]] std::optional<Time> restTime() const;

private:
    // The ball's angle relative to the wheel while it rolls freely.
    [[nodiscard]] double freeRelativeAngle(Time t) const;

    enum class Ball { Resting, Rolling, Landing, Gone };
    Ball ball = Ball::Resting;
    int restingNumber = 0;
    Time spinStart{0};
    double launchAngle = 0;  // relative to the wheel at spinStart
    Time knownAt{0};
    Time restAt{0};
    double landingFrom = 0;    // relative angle at knownAt
    double landingTravel = 0;  // relative turns from knownAt to restAt
};

}  // namespace roulette::studio
