#pragma once

#include <functional>
#include <mutex>

class QObject;

namespace roulette::ffmpeg {

// Hands tasks from a worker thread to the event thread, as queued calls on a receiver that
// lives there. After cut() nothing more is handed over; a task already queued still runs, so
// each task checks that what it works on is alive and current.
class EventThreadHandoff {
public:
    explicit EventThreadHandoff(QObject* target) : receiver(target) {}

    // Any thread.
    void post(std::function<void()> task);
    // Event thread; before the receiver is destroyed.
    void cut();

private:
    std::mutex lock;
    QObject* receiver;
};

}  // namespace roulette::ffmpeg
