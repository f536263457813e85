/*
 * Moves a numeric property of an object to an end value over time. Starting a tween first stops
 * the one on the same property, then creates a run as a child of the target; looking through the
 * target's children is how running tweens are found. Each tick of the frame ticker computes the
 * value from the clock and writes it through the property system. A run deletes itself when done,
 * unless the setter or the completion callback has already deleted it.
 */
#include "display/Tween.h"

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace roulette {

namespace {

// One running tween, owned by its target as a child object, so it dies with the target.
class TweenRun : public QObject {
public:
    TweenRun(FrameTicker& frameTicker, QObject& target, QByteArray name, double end, std::int64_t durationMs,
             TweenOptions tweenOptions)
        : QObject(&target),
          ticker(frameTicker),
          property(std::move(name)),
          endValue(end),
          duration(std::max<std::int64_t>(0, durationMs)),
          options(std::move(tweenOptions)),
          startMs(frameTicker.clock().nowMs()) {
        // Without a delay the start value is read now; with one, it is read at the first frame
        // after the delay, so changes made meanwhile count.
        if (options.delay.count() <= 0) {
            startValue = options.from.value_or(parent()->property(property.constData()).toDouble());
        }
        subscription = ticker.subscribe(lifetime.token(), [this](std::int64_t nowMs) { frame(nowMs); });
    }

    TweenRun(const TweenRun&) = delete;
    TweenRun& operator=(const TweenRun&) = delete;
    ~TweenRun() override { ticker.unsubscribe(subscription); }

    [[nodiscard]] const QByteArray& propertyName() const { return property; }

private:
    void frame(std::int64_t nowMs) {
        // With a delay of 200 and a duration of 400, a frame 300 ms after the start has 100
        // elapsed and a progress of 0.25.
        const std::int64_t elapsed = nowMs - startMs - options.delay.count();
        if (elapsed < 0) {
            return;
        }
        if (!startValue) {
            startValue = options.from.value_or(parent()->property(property.constData()).toDouble());
        }
        // A duration of 0 is done at once, which also avoids dividing by it. The last frame writes
        // endValue itself, free of rounding.
        const bool done = elapsed >= duration;
        const double progress = done ? 1.0 : static_cast<double>(elapsed) / static_cast<double>(duration);
        const double value =
            done ? endValue : *startValue + (endValue - *startValue) * Tween::ease(options.ease, progress);
        // Held as a local, since the setter may delete this object and its members could not be
        // read to find that out.
        const OwnerToken alive = lifetime.token();
        parent()->setProperty(property.constData(), value);
        if (!done || alive.expired()) {
            return;  // a property setter may have replaced this tween
        }
        ticker.unsubscribe(subscription);
        subscription = 0;
        // Moved out to a local, so the function outlives this object if the callback deletes it.
        const auto complete = std::move(options.onComplete);
        if (complete) {
            complete();  // may start a new tween of this property, which deletes this one
        }
        if (!alive.expired()) {
            delete this;
        }
    }

    FrameTicker& ticker;
    QByteArray property;
    double endValue;
    std::int64_t duration;
    TweenOptions options;
    std::int64_t startMs;
    std::optional<double> startValue;
    FrameTicker::SubscriptionId subscription = 0;
    Lifetime lifetime;
};

TweenRun* findRun(const QObject& target, const char* property) {
    for (QObject* child : target.children()) {
        if (auto* run = dynamic_cast<TweenRun*>(child); run != nullptr && run->propertyName() == property) {
            return run;
        }
    }
    return nullptr;
}

}  // namespace

void Tween::to(FrameTicker& ticker, QObject& target, const char* property, double end,
               std::chrono::milliseconds duration, TweenOptions options) {
    // Keeps it to one run for a property; the new one starts from wherever the old one left the
    // value, unless options give a start.
    stop(target, property);
    new TweenRun(ticker, target, property, end, duration.count(), std::move(options));
}

void Tween::stop(QObject& target, const char* property) {
    // Leaves the property at its current value and does not call onComplete. Deleting null is
    // harmless when nothing runs.
    delete findRun(target, property);
}

void Tween::stopAll(QObject& target) {
    // Collected first, because deleting a child changes the list being walked.
    std::vector<TweenRun*> runs;
    for (QObject* child : target.children()) {
        if (auto* run = dynamic_cast<TweenRun*>(child)) {
            runs.push_back(run);
        }
    }
    for (TweenRun* run : runs) {
        delete run;
    }
}

bool Tween::running(const QObject& target, const char* property) {
    return findRun(target, property) != nullptr;
}

double Tween::ease(Ease curve, double progress) {
    static const QEasingCurve linear(QEasingCurve::Linear);
    static const QEasingCurve outBack(QEasingCurve::OutBack);
    // Progress is held within 0 to 1, but OutBack still returns values above 1 on the way, so a
    // tween passes its end before settling.
    const double clamped = std::clamp(progress, 0.0, 1.0);
    return (curve == Ease::EaseOutBack ? outBack : linear).valueForProgress(clamped);
}

}  // namespace roulette
