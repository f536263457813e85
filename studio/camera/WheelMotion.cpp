/*
 * Works out the pose directly from the time asked for, so moments can be queried in any order.
 * spin(), land() and cancel() only record state, and at() reads it. The ball's angle is kept
 * relative to the wheel, and the wheel's own angle is added last.
 */
#include "camera/WheelMotion.h"

#include <algorithm>
#include <cmath>

namespace roulette::studio {

namespace {

double seconds(WheelMotion::Time t) {
    return std::chrono::duration<double>(t).count();
}

// The angle in [0, 1).
double wrapped(double turns) {
    return turns - std::floor(turns);
}

}  // namespace

double WheelMotion::pocketAngle(int number) {
    const auto found = std::find(kPockets.begin(), kPockets.end(), number);
    // A number not on the wheel gets angle 0, the same as pocket 0.
    const auto index = found == kPockets.end() ? 0 : found - kPockets.begin();
    return static_cast<double>(index) / static_cast<double>(kPockets.size());
}

void WheelMotion::spin(Time at) {
    ball = Ball::Rolling;
    spinStart = at;
    launchAngle = pocketAngle(restingNumber);
}

void WheelMotion::land(Time known, Time rest, int number) {
    if (ball != Ball::Rolling) {
        spin(known);
    }
    knownAt = known;
    // A rest time before `known` is raised to it, so at() never divides by a zero or negative
    // span.
    restAt = std::max(rest, known);
    restingNumber = number;
    landingFrom = freeRelativeAngle(known);
    // Travel on in the ball's direction, about as far as it would go slowing steadily to a
    // stop, and end on the pocket.
    const double relativeSpeed = kBallTurnsPerSecond - kWheelTurnsPerSecond;
    // Half, because slowing evenly to a stop averages half the starting speed: -1.05 turns a
    // second over 4 s gives -2.1.
    const double natural = relativeSpeed * seconds(restAt - knownAt) / 2;
    const double offset = wrapped(pocketAngle(number) - landingFrom);  // 0 to 1 ahead, clockwise
    const double backwards = offset - 1;                               // the same pocket, anticlockwise
    // Only whole turns may be added, or the ball would miss the pocket. With natural -2.1 and
    // offset 0.3, backwards is -0.7 and the travel -1.7.
    landingTravel = backwards + std::round(natural - backwards);
    // On a short landing the rounding can pick a forward travel, so one turn is taken off to keep
    // the ball's direction.
    if (landingTravel > 0) {
        landingTravel -= 1;
    }
    ball = Ball::Landing;
}

void WheelMotion::cancel(Time) {
    ball = Ball::Gone;
}

std::optional<WheelMotion::Time> WheelMotion::restTime() const {
    // The state stays Landing after the ball has stopped, so the rest time remains available until
    // the next spin or cancel.
    if (ball == Ball::Landing) {
        return restAt;
    }
    return std::nullopt;
}

double WheelMotion::freeRelativeAngle(Time t) const {
    return launchAngle + (kBallTurnsPerSecond - kWheelTurnsPerSecond) * seconds(t - spinStart);
}

WheelMotion::Pose WheelMotion::at(Time t) const {
    Pose pose;
    pose.wheelAngle = wrapped(kWheelTurnsPerSecond * seconds(t));
    double relative = pocketAngle(restingNumber);
    switch (ball) {
        case Ball::Resting:
            break;
        case Ball::Gone:
            pose.ballShown = false;
            break;
        case Ball::Rolling:
            relative = freeRelativeAngle(t);
            pose.ballRadius = 1;
            pose.rolling = true;
            break;
        case Ball::Landing:
            if (t < knownAt) {
                relative = freeRelativeAngle(t);
                pose.ballRadius = 1;
                pose.rolling = true;
            } else if (t < restAt) {
                // Slows evenly to a stop: the eased share of the travel, dropping off the track.
                const double u = seconds(t - knownAt) / seconds(restAt - knownAt);
                // The slope at u = 0 is 2, which cancels the half in land(), so the ball leaves
                // free rolling with little change of speed.
                const double eased = 1 - (1 - u) * (1 - u);
                relative = landingFrom + landingTravel * eased;
                pose.ballRadius = 1 - eased;
                pose.rolling = true;
            }
            break;
    }
    pose.ballAngle = wrapped(pose.wheelAngle + relative);
    return pose;
}

}  // namespace roulette::studio
