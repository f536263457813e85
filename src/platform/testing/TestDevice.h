#pragma once

#include "platform/Device.h"

#include <map>
#include <string>
#include <vector>

namespace roulette {

// A Device for tests: records what the client asks of it and lets the test raise the
// device's notifications. The emit methods call the handlers directly (the test is the turn).
class TestDevice : public Device {
public:
    [[nodiscard]] std::string processorArchitecture() const override { return architecture; }
    [[nodiscard]] std::map<std::string, std::string> launchParameters() const override { return parameters; }
    void keepAwake(bool on) override { keepAwakeCalls.push_back(on); }
    void exitApplication(int code) override { exitCodes.push_back(code); }
    void openInBrowser(const std::string& url) override { openedUrls.push_back(url); }
    [[nodiscard]] double soundVolume() const override { return volume; }
    void setSoundVolume(double value) override { volume = value; }
    void startAccelerometer() override { ++accelerometerStarts; }
    [[nodiscard]] std::string capabilities() const override { return capabilityText; }

    void setArchitecture(std::string value) { architecture = std::move(value); }
    void setLaunchParameter(const std::string& name, const std::string& value) { parameters[name] = value; }
    void setLaunchParameters(std::map<std::string, std::string> values) { parameters = std::move(values); }
    void setCapabilities(std::string value) { capabilityText = std::move(value); }

    void emitAccelerometer(const AccelerometerReading& reading);
    void pressBack();
    void pressHome();
    void deactivate();
    void activate();

    // Every keepAwake argument in call order; the last one is the current wish.
    std::vector<bool> keepAwakeCalls;
    std::vector<int> exitCodes;
    std::vector<std::string> openedUrls;
    int accelerometerStarts = 0;

private:
    std::string architecture = "x86_64";
    std::map<std::string, std::string> parameters;
    std::string capabilityText = "test device";
    double volume = 1.0;
};

}  // namespace roulette
