/*
 * Compares a reading with the previous one axis by axis; a shake sets a lock that a scheduled
 * callback lifts.
 */
#include "app/ShakeDetector.h"

namespace roulette {

namespace {

// Without a previous value nothing rose. The limit itself is excluded: from -1 to 0.5 is no shake,
// from -1 to 0.6 is.
bool rose(const std::optional<double>& previous, double now) {
    return previous.has_value() && now - *previous > ShakeDetector::shakeTreshhold;
}

}  // namespace

ShakeDetector::ShakeDetector(Scheduler& clock) : scheduler(clock) {}

ShakeDetector::Reading ShakeDetector::reading(const AccelerometerReading& value) {
    Reading result = Reading::Still;
    if (rose(lastAccelX, value.x) || rose(lastAccelY, value.y) || rose(lastAccelZ, value.z)) {
        if (locked) {
            return Reading::Dropped;
        }
        locked = true;
        scheduler.schedule(kLock, lifetime.token(), [this] { locked = false; });
        result = Reading::Shake;
    }
    lastAccelX = value.x;
    lastAccelY = value.y;
    lastAccelZ = value.z;
    return result;
}

}  // namespace roulette
