#pragma once

#include "platform/Lifetime.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace roulette {

using Milliseconds = std::chrono::milliseconds;

// The one source of time for game logic. Two implementations: the Qt clock for the app
// and a virtual clock for tests (VirtualScheduler). Guarantees of both:
// - a callback never runs inside `schedule`; a zero delay runs on a later turn of the loop;
// - callbacks due at the same time run in the order they were scheduled;
// - a callback whose owner has died, or that was cancelled, never runs.
class Scheduler {
public:
    using TaskId = std::uint64_t;

    virtual ~Scheduler() = default;

    // Milliseconds since the scheduler started.
    [[nodiscard]] virtual std::int64_t nowMs() const = 0;
    virtual TaskId schedule(Milliseconds delay, OwnerToken owner, std::function<void()> callback) = 0;
    // Cancelling a task that already ran or was cancelled does nothing.
    virtual void cancel(TaskId id) = 0;

    // Runs `callback` on the next turn of the loop, after what is running now.
    TaskId callLater(OwnerToken owner, std::function<void()> callback) {
        return schedule(Milliseconds(0), std::move(owner), std::move(callback));
    }
};

}  // namespace roulette
