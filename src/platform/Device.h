#pragma once

#include <functional>
#include <map>
#include <string>

namespace roulette {

struct AccelerometerReading {
    double x = 0;  // in g
    double y = 0;
    double z = 0;
};

// The device the client runs on. Notifications arrive on the event thread.
class Device {
public:
    virtual ~Device() = default;

    // As reported by the runtime, e.g. "x86_64", "arm64", "arm".
    [[nodiscard]] virtual std::string processorArchitecture() const = 0;
    [[nodiscard]] bool isArm() const { return processorArchitecture().starts_with("arm"); }
    // Launch parameters by name ("AAMS", "no_idle").
    [[nodiscard]] virtual std::map<std::string, std::string> launchParameters() const = 0;
    virtual void keepAwake(bool on) = 0;
    virtual void exitApplication(int code) = 0;
    virtual void openInBrowser(const std::string& url) = 0;
    // Overall sound volume, 0 to 1.
    [[nodiscard]] virtual double soundVolume() const = 0;
    virtual void setSoundVolume(double volume) = 0;
    virtual void startAccelerometer() = 0;
    // A short description of the device and runtime, stable across runs.
    [[nodiscard]] virtual std::string capabilities() const = 0;

    std::function<void(const AccelerometerReading&)> onAccelerometer;
    std::function<void()> onBackKey;
    std::function<void()> onHomeKey;
    std::function<void()> onDeactivate;
    std::function<void()> onActivate;
};

}  // namespace roulette
