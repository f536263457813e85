/*
 * Posts and cuts under one lock, so once cut() has returned no post() is still using the receiver
 * and it can be destroyed.
 */
#include "media/ffmpeg/EventThreadHandoff.h"

#include <QMetaObject>
#include <QObject>

namespace roulette::ffmpeg {

void EventThreadHandoff::post(std::function<void()> task) {
    const std::lock_guard<std::mutex> held(lock);
    if (receiver != nullptr) {
        QMetaObject::invokeMethod(receiver, std::move(task), Qt::QueuedConnection);
    }
}

void EventThreadHandoff::cut() {
    const std::lock_guard<std::mutex> held(lock);
    receiver = nullptr;
}

}  // namespace roulette::ffmpeg
