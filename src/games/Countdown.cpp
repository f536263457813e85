/*
 * Runs a whole-second countdown on a Timer and reports it through callbacks. `start` sets the
 * number of ticks, each tick works out the seconds left from the timer's count, and the timer's
 * completion ends in `finish`. A start with 0 takes another path, a task queued on the Scheduler
 * and held in `zeroStart`, so stopping or restarting has to cancel both. Text and colour change
 * only in `show`.
 */
#include "games/Countdown.h"

#include <algorithm>

namespace roulette {

// The repeat count of 1 is a placeholder; `start` sets the real one before the timer runs.
Countdown::Countdown(Scheduler& clock) : scheduler(clock), timer(clock, kTick, 1) {
    timer.onTimer = [this] { tick(); };
    timer.onComplete = [this] { finish(); };
}

void Countdown::initialize() {
    stopTimer();
    show("00", CountdownColor::Green);
}

void Countdown::start(int seconds) {
    timer.reset();
    if (zeroStart != 0) {
        scheduler.cancel(zeroStart);
        zeroStart = 0;
    }
    startSeconds = std::max(seconds, 0);
    show(twoDigits(startSeconds), CountdownColor::Green);
    if (startSeconds == 0) {
        // A counted Timer with no ticks would repeat forever; end on the next turn instead, so
        // the caller finishes opening betting before it closes.
        zeroStart = scheduler.callLater(lifetime.token(), [this] {
            // Cleared before `finish`, so `running` is already false when `onOver` runs, and a
            // `start` made from there has no stale task to cancel.
            zeroStart = 0;
            finish();
        });
        return;
    }
    timer.setRepeatCount(startSeconds);
    timer.start();
}

void Countdown::stopTimer() {
    timer.stop();
    if (zeroStart != 0) {
        scheduler.cancel(zeroStart);
        zeroStart = 0;
    }
    show("00", colour);
}

bool Countdown::running() const {
    return timer.running() || zeroStart != 0;
}

std::string Countdown::twoDigits(int seconds) {
    const std::string digits = std::to_string(std::max(seconds, 0));
    return digits.size() < 2 ? "0" + digits : digits;
}

void Countdown::tick() {
    // Equality fires once: a start with 30 reaches 5 at tick 25, while a start with 5 has 4 left
    // at its first tick. Later ticks keep the current colour, so yellow lasts.
    const int left = startSeconds - timer.currentCount();
    if (left == kEndingSoonSeconds) {
        show(twoDigits(left), CountdownColor::Yellow);
        if (onEndingSoon) {
            onEndingSoon();
        }
        return;
    }
    show(twoDigits(left), colour);
}

void Countdown::finish() {
    timer.stop();
    show("00", CountdownColor::Red);
    if (onOver) {
        onOver();
    }
}

void Countdown::show(const std::string& text, CountdownColor color) {
    if (text == shown && color == colour) {
        return;
    }
    // Both fields are stored before `onChange`, because the listener reads them back through
    // `text` and `color`.
    shown = text;
    colour = color;
    if (onChange) {
        onChange();
    }
}

}  // namespace roulette
