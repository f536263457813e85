#pragma once

#include "platform/Scheduler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace roulette {

// A Scheduler on virtual time for tests. Time moves only through `advance`; callbacks run
// only inside `advance`, `runPending` and `runNext`, never inside `schedule`. Callbacks run
// in due-time order, and in scheduling order at the same due time; the clock reads each
// callback's due time while it runs. Cancelled callbacks and callbacks of dead owners never run.
class VirtualScheduler : public Scheduler {
public:
    // More callbacks than this at one instant means a callback keeps rescheduling itself with
    // no delay; the call throws std::runtime_error instead of hanging the test.
    static constexpr std::size_t kRunawayLimit = 100'000;

    VirtualScheduler() = default;
    VirtualScheduler(const VirtualScheduler&) = delete;
    VirtualScheduler& operator=(const VirtualScheduler&) = delete;

    [[nodiscard]] std::int64_t nowMs() const override { return now; }
    TaskId schedule(Milliseconds delay, OwnerToken owner, std::function<void()> callback) override;
    void cancel(TaskId id) override;

    // Moves the clock forward by `ms`, running every callback that falls due on the way,
    // those scheduled by callbacks during the advance included. Returns how many ran.
    std::size_t advance(std::int64_t ms);
    std::size_t advance(Milliseconds delay) { return advance(delay.count()); }
    // Runs every callback due now, including zero-delay callbacks they schedule. Returns how many ran.
    std::size_t runPending();
    // Runs the single earliest callback due now; false when none is due.
    bool runNext();
    // Callbacks waiting to run whose owner is alive.
    [[nodiscard]] std::size_t pendingCount() const;
    // Due time of the earliest live callback, or -1 when none waits.
    [[nodiscard]] std::int64_t nextDueMs() const;

private:
    struct Task {
        TaskId id;
        OwnerToken owner;
        std::function<void()> callback;
    };
    using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, scheduling order

    // Takes the earliest task due at or before `limit` off the queue and runs it.
    bool runOneUntil(std::int64_t limit, bool& ran);

    std::int64_t now = 0;
    std::uint64_t nextSequence = 0;
    TaskId nextId = 1;
    std::map<Key, Task> queue;
    std::map<TaskId, Key> keys;
};

}  // namespace roulette
