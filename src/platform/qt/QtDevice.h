#pragma once

#include "platform/Device.h"

#include <map>
#include <memory>
#include <string>

class QObject;

namespace roulette {

// The desktop's Device.
// - Launch parameters are the ones given at construction (`--param NAME=VALUE`).
// - Keep-awake does nothing on the desktop; exit ends the Qt event loop with the code.
// - Only http and https addresses are opened in the browser.
// - The sound volume is a stored value, 1 at start, kept between 0 and 1.
// - onDeactivate and onActivate follow the application state: they fire when the
//   application stops or starts being the active one, never twice in a row.
// - The accelerometer, and the back and home keys, are fed by keys that the stage window
//   passes to `handleKey`:
//     F5      a shake: a reading rising by 2 g on x, then the rest reading {0, 0, 1}
//     Escape  the back key (so does Qt::Key_Back, the back key of Android)
//     Home    the home key
//   `startAccelerometer` reports the rest reading once, on a later turn, so the first key
//   shake already has a previous reading to rise from. Shakes before the start do nothing.
// Needs a QGuiApplication for the application state; without one it reports no changes.
class QtDevice final : public Device {
public:
    static constexpr double kShakeRiseG = 2.0;

    explicit QtDevice(std::map<std::string, std::string> launchParameters = {});
    QtDevice(const QtDevice&) = delete;
    QtDevice& operator=(const QtDevice&) = delete;
    ~QtDevice() override;

    [[nodiscard]] std::string processorArchitecture() const override;
    [[nodiscard]] std::map<std::string, std::string> launchParameters() const override { return parameters; }
    void keepAwake(bool on) override;
    void exitApplication(int code) override;
    void openInBrowser(const std::string& url) override;
    [[nodiscard]] double soundVolume() const override { return volume; }
    void setSoundVolume(double level) override;
    void startAccelerometer() override;
    // "os=...; arch=...; qt=...; screen=WxH".
    [[nodiscard]] std::string capabilities() const override;

    // A key of the stage window (a Qt::Key value); true when it is one of the keys above.
    bool handleKey(int qtKey);

    [[nodiscard]] bool accelerometerStarted() const { return accelerometerOn; }
    [[nodiscard]] bool awake() const { return keptAwake; }

private:
    void applicationStateChanged(int state);
    void reading(const AccelerometerReading& value);

    std::map<std::string, std::string> parameters;
    double volume = 1.0;
    bool accelerometerOn = false;
    bool keptAwake = false;
    bool active = true;
    std::unique_ptr<QObject> context;  // ends the connections to the application with this device
};

}  // namespace roulette
