#pragma once

#include <QObject>

#include <memory>

namespace roulette::ffmpeg {

// Owns a QObject that may be let go from inside one of its own signals or queued calls: it is
// deleted on a later turn of its thread's event loop.
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename T>
using LaterPtr = std::unique_ptr<T, LaterDeleter>;

}  // namespace roulette::ffmpeg
