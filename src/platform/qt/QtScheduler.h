#pragma once

#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

class QTimer;
class QElapsedTimer;

namespace roulette {

// The app's clock: a Scheduler on the Qt event loop. Tasks wait in one queue ordered by due
// time and then by scheduling order, and a single timer is armed for the earliest of them,
// so tasks due at the same time run in the order they were scheduled (QTimer alone does not
// promise that). Each timer turn runs the tasks that were already queued and are due; a task
// scheduled while that turn runs, even with a zero delay, waits for a later turn, so other
// events get their turn in between. A task whose owner has expired, including one given an
// empty token, is dropped without running. Needs a QCoreApplication; lives on its thread.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;
    ~QtScheduler() override;

    [[nodiscard]] std::int64_t nowMs() const override;
    TaskId schedule(Milliseconds delay, OwnerToken owner, std::function<void()> callback) override;
    void cancel(TaskId id) override;

    // Tasks waiting to run, cancelled ones excluded.
    [[nodiscard]] std::size_t pendingCount() const { return queue.size(); }

private:
    // Due time first, then the task id, which grows with every schedule.
    using Key = std::pair<std::int64_t, TaskId>;
    struct Task {
        OwnerToken owner;
        std::function<void()> callback;
    };

    void arm();
    void runDue();

    std::unique_ptr<QElapsedTimer> clockStart;
    std::unique_ptr<QTimer> timer;
    std::map<Key, Task> queue;
    std::unordered_map<TaskId, std::int64_t> dueById;
    TaskId nextId = 1;
};

}  // namespace roulette
