/*
 * Each method passes one simulated event straight to its handler, which finishes before the method
 * returns. With no handler set the event is dropped, not kept for later.
 */
#include "platform/testing/TestDevice.h"

namespace roulette {

void TestDevice::emitAccelerometer(const AccelerometerReading& reading) {
    if (onAccelerometer) {
        onAccelerometer(reading);
    }
}

void TestDevice::pressBack() {
    if (onBackKey) {
        onBackKey();
    }
}

void TestDevice::pressHome() {
    if (onHomeKey) {
        onHomeKey();
    }
}

void TestDevice::deactivate() {
    if (onDeactivate) {
        onDeactivate();
    }
}

void TestDevice::activate() {
    if (onActivate) {
        onActivate();
    }
}

}  // namespace roulette
