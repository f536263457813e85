#pragma once

#include <functional>
#include <string>
#include <vector>

namespace roulette {

// Sends a call (a method name and text arguments) on a named channel to another
// application on the same device. Fire and forget: the optional report only says
// whether the call was delivered, for the trace.
class LocalMessenger {
public:
    using Report = std::function<void(bool delivered, const std::string& detail)>;

    virtual ~LocalMessenger() = default;
    virtual void send(const std::string& channel, const std::string& method, const std::vector<std::string>& args,
                      Report report = {}) = 0;
};

}  // namespace roulette
