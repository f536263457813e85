#include "platform/Timer.h"

namespace roulette {

Timer::Timer(Scheduler& clock, Milliseconds delay, int repeatCount)
    : scheduler(clock), period(delay), repeats(repeatCount) {}

Timer::~Timer() {
    stop();
}

void Timer::start() {
    if (running()) {
        return;  // a running timer keeps its current period
    }
    arm();
}

void Timer::stop() {
    if (pending != 0) {
        scheduler.cancel(pending);
        pending = 0;
    }
}

void Timer::reset() {
    stop();
    count = 0;
}

void Timer::arm() {
    pending = scheduler.schedule(period, lifetime.token(), [this] { tick(); });
}

void Timer::tick() {
    pending = 0;
    ++count;
    const bool last = repeats > 0 && count >= repeats;
    // The next period is armed before the handler runs, so a handler that stops the timer cancels it.
    if (!last) {
        arm();
    }
    const OwnerToken alive = lifetime.token();
    if (onTimer) {
        const auto handler = onTimer;
        handler();
    }
    if (last && !alive.expired() && onComplete) {
        const auto handler = onComplete;
        handler();
    }
}

}  // namespace roulette
