#pragma once

#include "platform/FrameTicker.h"

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QObject;

namespace roulette {

enum class Ease {
    Linear,
    EaseOutBack,  // overshoots the end value a little, then settles on it
};

struct TweenOptions {
    // The start value; by default the property's value when the tween starts to move.
    std::optional<double> from;
    std::chrono::milliseconds delay{0};
    Ease ease = Ease::Linear;
    // Runs once, after the end value is set; never for a tween that was replaced, stopped or
    // whose target died.
    std::function<void()> onComplete;

    // Chainable setters: Tween::to(..., TweenOptions().easing(Ease::EaseOutBack).whenDone(f)).
    TweenOptions& startingAt(double value) {
        from = value;
        return *this;
    }
    TweenOptions& delayedBy(std::chrono::milliseconds wait) {
        delay = wait;
        return *this;
    }
    TweenOptions& easing(Ease curve) {
        ease = curve;
        return *this;
    }
    TweenOptions& whenDone(std::function<void()> callback) {
        onComplete = std::move(callback);
        return *this;
    }
};

// Animates a numeric Qt property of a QObject ("x", "y", "opacity", "scale", "rotation" of a
// graphics item, or any other) on a FrameTicker. The value at each frame is a pure function
// of the time since the tween was made: start + (end − start) × curve((t − delay) / duration),
// and the last frame sets the end value exactly. The property is left alone during the delay.
// A new tween of the same target and property replaces the running one (which then never
// completes); a target that is destroyed ends its tweens silently. Nothing is subscribed to
// the ticker once every tween has ended. The ticker must outlive the tweens that run on it.
class Tween {
public:
    static void to(FrameTicker& ticker, QObject& target, const char* property, double end,
                   std::chrono::milliseconds duration, TweenOptions options = {});
    // Ends the tween of that property where it stands, without completion; none running is fine.
    static void stop(QObject& target, const char* property);
    // Ends every tween of the target.
    static void stopAll(QObject& target);
    [[nodiscard]] static bool running(const QObject& target, const char* property);
    // The curve itself: progress 0..1 to eased progress (EaseOutBack passes 1 before settling).
    [[nodiscard]] static double ease(Ease curve, double progress);
};

}  // namespace roulette
