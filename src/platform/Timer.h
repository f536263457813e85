#pragma once

#include "platform/Scheduler.h"

#include <functional>

namespace roulette {

// A one-shot or repeating timer on a Scheduler. `repeatCount` 0 repeats until stopped;
// 1 is a one-shot. Starting a running timer keeps its current period; stopping and
// starting it again restarts the period. `onTimer` runs on every tick, `onComplete`
// once after the last tick of a counted timer.
class Timer {
public:
    Timer(Scheduler& scheduler, Milliseconds delay, int repeatCount = 0);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    void start();
    void stop();
    // Stops the timer and sets the tick count back to 0.
    void reset();
    [[nodiscard]] bool running() const { return pending != 0; }
    [[nodiscard]] int currentCount() const { return count; }
    [[nodiscard]] Milliseconds delay() const { return period; }
    // A new delay takes effect at the next start.
    void setDelay(Milliseconds delay) { period = delay; }
    void setRepeatCount(int repeatCount) { repeats = repeatCount; }
    [[nodiscard]] int repeatCount() const { return repeats; }

    std::function<void()> onTimer;
    std::function<void()> onComplete;

private:
    void arm();
    void tick();

    Scheduler& scheduler;
    Milliseconds period;
    int repeats;
    int count = 0;
    Scheduler::TaskId pending = 0;
    Lifetime lifetime;
};

// Runs `callback` once after `delay`, bound to the owner's life. The one-shot delays of
// the game cycle that are never cancelled use this.
inline void delayCall(Scheduler& scheduler, Milliseconds delay, OwnerToken owner, std::function<void()> callback) {
    scheduler.schedule(delay, std::move(owner), std::move(callback));
}

}  // namespace roulette
