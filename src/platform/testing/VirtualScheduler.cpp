/*
 * Tasks wait in a map sorted by due time and then sequence number, so the first entry is the next
 * to run. A second map leads from id to key for cancel, and the two must change together. Every
 * run goes through runOneUntil, which takes one task and moves the clock to its due time.
 */
#include "platform/testing/VirtualScheduler.h"

#include <algorithm>
#include <stdexcept>

namespace roulette {

Scheduler::TaskId VirtualScheduler::schedule(Milliseconds delay, OwnerToken owner, std::function<void()> callback) {
    const TaskId id = nextId++;
    // A negative delay counts as zero. At time 100, two tasks with delay 50 get 150 with rising
    // sequence numbers, so they run in the order scheduled.
    const Key key{now + std::max<std::int64_t>(0, delay.count()), nextSequence++};
    queue.emplace(key, Task{id, std::move(owner), std::move(callback)});
    keys.emplace(id, key);
    return id;
}

void VirtualScheduler::cancel(TaskId id) {
    const auto found = keys.find(id);
    if (found == keys.end()) {
        return;
    }
    queue.erase(found->second);
    keys.erase(found);
}

bool VirtualScheduler::runOneUntil(std::int64_t limit, bool& ran) {
    ran = false;
    if (queue.empty() || queue.begin()->first.first > limit) {
        return false;
    }
    // Leaves both maps before the callback runs, so the callback can schedule tasks or cancel its
    // own id without touching the running task.
    auto node = queue.extract(queue.begin());
    keys.erase(node.mapped().id);
    now = std::max(now, node.key().first);
    if (!node.mapped().owner.expired() && node.mapped().callback) {
        node.mapped().callback();
        ran = true;
    }
    // True means a task was taken, even if its owner was dead and `ran` stayed false.
    return true;
}

std::size_t VirtualScheduler::advance(std::int64_t ms) {
    const std::int64_t target = now + std::max<std::int64_t>(0, ms);
    std::size_t count = 0;
    std::size_t takenThisInstant = 0;
    std::int64_t instant = now;
    bool ran = false;
    while (runOneUntil(target, ran)) {
        count += ran ? 1 : 0;
        // The tally restarts when the clock moves, so the limit holds per instant and not for the
        // whole advance.
        if (now != instant) {
            instant = now;
            takenThisInstant = 0;
        }
        if (++takenThisInstant > kRunawayLimit) {
            throw std::runtime_error("VirtualScheduler: callbacks keep rescheduling themselves");
        }
    }
    // From 0, advance(100) with one task due at 30 still ends at 100. The max keeps the clock from
    // going back if a callback advanced it further.
    now = std::max(now, target);
    return count;
}

std::size_t VirtualScheduler::runPending() {
    return advance(0);
}

bool VirtualScheduler::runNext() {
    bool ran = false;
    // Passes over tasks of dead owners until one really runs.
    while (runOneUntil(now, ran)) {
        if (ran) {
            return true;
        }
    }
    return false;
}

std::size_t VirtualScheduler::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(queue.begin(), queue.end(), [](const auto& entry) { return !entry.second.owner.expired(); }));
}

std::int64_t VirtualScheduler::nextDueMs() const {
    for (const auto& [key, task] : queue) {
        if (!task.owner.expired()) {
            return key.first;
        }
    }
    return -1;
}

}  // namespace roulette
