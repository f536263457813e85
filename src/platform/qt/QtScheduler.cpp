/*
 * Tasks sit in `queue`, keyed by due time and id, while `dueById` maps an id back to its due time
 * so that `cancel` can rebuild the key. Both maps change together. `schedule` and `cancel` rearm
 * the single-shot timer when the head of the queue changes, and its timeout enters `runDue`, which
 * empties what is due and arms again.
 */
#include "platform/qt/QtScheduler.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace roulette {

QtScheduler::QtScheduler() : clockStart(std::make_unique<QElapsedTimer>()), timer(std::make_unique<QTimer>()) {
    clockStart->start();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, [this] { runDue(); });
}

QtScheduler::~QtScheduler() {
    timer->stop();
}

std::int64_t QtScheduler::nowMs() const {
    return clockStart->elapsed();
}

Scheduler::TaskId QtScheduler::schedule(Milliseconds delay, OwnerToken owner, std::function<void()> callback) {
    const TaskId id = nextId++;
    const std::int64_t due = nowMs() + std::max<std::int64_t>(0, delay.count());
    queue.emplace(Key{due, id}, Task{std::move(owner), std::move(callback)});
    dueById.emplace(id, due);
    if (queue.begin()->first.second == id) {
        arm();
    }
    return id;
}

void QtScheduler::cancel(TaskId id) {
    const auto found = dueById.find(id);
    if (found == dueById.end()) {
        return;
    }
    const bool wasFirst = queue.begin()->first == Key{found->second, id};
    queue.erase(Key{found->second, id});
    dueById.erase(found);
    if (wasFirst) {
        arm();
    }
}

void QtScheduler::arm() {
    if (queue.empty()) {
        timer->stop();
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(0, queue.begin()->first.first - nowMs());
    // QTimer takes an int of milliseconds, so a wait beyond about 24.8 days is cut short. The
    // early timeout finds nothing due and arms again for the rest.
    timer->start(static_cast<int>(std::min<std::int64_t>(wait, std::numeric_limits<int>::max())));
}

void QtScheduler::runDue() {
    const std::int64_t now = nowMs();
    // Tasks scheduled from here on get ids at or above this one and wait for a later turn.
    const TaskId firstOfNextTurn = nextId;
    while (!queue.empty()) {
        const auto first = queue.begin();
        // If nextId was 8 when the turn began, a task added by a callback gets id 8 or more and a
        // due time of at least `now`. It sorts behind the older due tasks, so stopping at it skips
        // none of them.
        if (first->first.first > now || first->first.second >= firstOfNextTurn) {
            break;
        }
        // The task leaves both maps before it runs, because its callback may schedule or cancel
        // and so change the queue.
        Task task = std::move(first->second);
        dueById.erase(first->first.second);
        queue.erase(first);
        if (!task.owner.expired() && task.callback) {
            task.callback();
        }
    }
    arm();
}

}  // namespace roulette
