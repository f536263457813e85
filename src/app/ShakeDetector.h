#pragma once

#include "platform/Device.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <optional>

namespace roulette {

// Tells a shake of the device from its accelerometer readings (in g). A reading is a shake
// when it rose by more than `shakeTreshhold` on any axis since the previous reading; a fall
// never counts, and the first reading only becomes the previous one. A shake locks further
// shakes out for 800 ms: a shake reading during the lock is dropped at once and does not
// become the previous reading; every other reading does.
class ShakeDetector {
public:
    static constexpr double shakeTreshhold = 1.5;
    static constexpr Milliseconds kLock{800};

    enum class Reading { Still, Shake, Dropped };

    explicit ShakeDetector(Scheduler& scheduler);

    Reading reading(const AccelerometerReading& value);
    [[nodiscard]] bool shaked() const { return locked; }

private:
    Scheduler& scheduler;
    std::optional<double> lastAccelX;
    std::optional<double> lastAccelY;
    std::optional<double> lastAccelZ;
    bool locked = false;
    Lifetime lifetime;
};

}  // namespace roulette
