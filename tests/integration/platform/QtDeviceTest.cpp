/*
 * Drives QtDevice without real input: keys go straight to handleKey, and application states are
 * emitted as QGuiApplication's own signal. The fixture's callbacks append to `readings` and
 * `events`, and the tests compare those logs in order. Only the first accelerometer reading has to
 * be waited for; the effects of keys and state changes are checked right after the call.
 */
#include "platform/qt/QtDevice.h"

#include "support/WaitUntil.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <vector>

namespace roulette {
namespace {

using test::waitUntil;

class QtDeviceTest : public ::testing::Test {
protected:
    QtDeviceTest() {
        device.onAccelerometer = [this](const AccelerometerReading& reading) { readings.push_back(reading); };
        device.onBackKey = [this] { events.push_back("back"); };
        device.onHomeKey = [this] { events.push_back("home"); };
        device.onDeactivate = [this] { events.push_back("deactivate"); };
        device.onActivate = [this] { events.push_back("activate"); };
    }

    QtDevice device{{{"AAMS", "1"}, {"no_idle", "true"}}};
    std::vector<AccelerometerReading> readings;
    std::vector<std::string> events;
};

// The shell counts a shake when a reading rises by more than 1.5 g on an axis over the
// previous one; the first reading never counts. The key must produce exactly that.
TEST_F(QtDeviceTest, ShakeKeyGivesARiseAboveTheShakeThresholdAfterARestReading) {
    EXPECT_TRUE(device.handleKey(Qt::Key_F5));
    EXPECT_TRUE(readings.empty()) << "no readings before the accelerometer starts";

    device.startAccelerometer();
    EXPECT_TRUE(readings.empty());
    // The first reading comes from a later turn of the event loop, not from inside
    // startAccelerometer. It is the rest reading that the jump is measured against.
    ASSERT_TRUE(waitUntil([this] { return readings.size() == 1; }));
    ASSERT_TRUE(device.handleKey(Qt::Key_F5));

    // One key press adds two readings before handleKey returns: the jump, then a return to the
    // rest value. With the rest reading that makes three.
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_GT(readings[1].x - readings[0].x, 1.5);
    EXPECT_DOUBLE_EQ(readings[2].x, readings[0].x);
    EXPECT_DOUBLE_EQ(readings[0].z, 1.0);
}

TEST_F(QtDeviceTest, BackAndHomeKeysAndOtherKeys) {
    EXPECT_TRUE(device.handleKey(Qt::Key_Escape));
    EXPECT_TRUE(device.handleKey(Qt::Key_Home));
    EXPECT_FALSE(device.handleKey(Qt::Key_A));
    EXPECT_EQ(events, (std::vector<std::string>{"back", "home"}));
}

TEST_F(QtDeviceTest, ApplicationStateChangesGiveOneDeactivateAndOneActivate) {
    // The cast gives null if the test program runs with a plain QCoreApplication, which has no
    // application state.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const Qt::ApplicationState before = QGuiApplication::applicationState();
    emit app->applicationStateChanged(Qt::ApplicationActive);
    emit app->applicationStateChanged(Qt::ApplicationInactive);
    emit app->applicationStateChanged(Qt::ApplicationHidden);
    emit app->applicationStateChanged(Qt::ApplicationActive);
    // Listeners end on the state the application really has, since emitting the signal does not
    // change applicationState().
    emit app->applicationStateChanged(before);

    // Only crossings of the active state count. Starting active, the first Active changes nothing,
    // Inactive gives "deactivate", Hidden adds nothing and Active gives "activate".
    std::vector<std::string> expected = {"deactivate", "activate"};
    if (before != Qt::ApplicationActive) {
        // Starting from another state, the first Active is a crossing too, and so is the final
        // return to `before`.
        expected = {"activate", "deactivate", "activate", "deactivate"};
    }
    EXPECT_EQ(events, expected);
}

TEST_F(QtDeviceTest, DescribesItselfStably) {
    EXPECT_FALSE(device.processorArchitecture().empty());
    EXPECT_EQ(device.isArm(), device.processorArchitecture().starts_with("arm"));
    const std::string capabilities = device.capabilities();
    EXPECT_NE(capabilities.find("arch=" + device.processorArchitecture()), std::string::npos);
    EXPECT_NE(capabilities.find(std::string("qt=") + qVersion()), std::string::npos);
    EXPECT_NE(capabilities.find("screen="), std::string::npos);
    EXPECT_EQ(capabilities, QtDevice().capabilities());
    EXPECT_EQ(device.launchParameters().at("AAMS"), "1");
    EXPECT_EQ(device.launchParameters().at("no_idle"), "true");
}

TEST_F(QtDeviceTest, SoundVolumeIsKeptBetweenZeroAndOne) {
    EXPECT_DOUBLE_EQ(device.soundVolume(), 1.0);
    device.setSoundVolume(0.25);
    EXPECT_DOUBLE_EQ(device.soundVolume(), 0.25);
    // Out-of-range values are clamped, not ignored: ignoring 3.0 would leave the volume at 0.25.
    device.setSoundVolume(3.0);
    EXPECT_DOUBLE_EQ(device.soundVolume(), 1.0);
    device.setSoundVolume(-1.0);
    EXPECT_DOUBLE_EQ(device.soundVolume(), 0.0);
}

}  // namespace
}  // namespace roulette
