#pragma once

#include "platform/Lifetime.h"
#include "platform/LocalMessenger.h"
#include "platform/Scheduler.h"

#include <string>
#include <vector>

namespace roulette {

// A LocalMessenger for tests: records every call. The report, when asked for, follows on a
// later turn through the Scheduler, saying delivered (or what `setOutcome` chose).
class RecordingMessenger : public LocalMessenger {
public:
    struct Call {
        std::string channel;
        std::string method;
        std::vector<std::string> args;
    };

    explicit RecordingMessenger(Scheduler& clock) : scheduler(clock) {}
    RecordingMessenger(const RecordingMessenger&) = delete;
    RecordingMessenger& operator=(const RecordingMessenger&) = delete;

    void send(const std::string& channel, const std::string& method, const std::vector<std::string>& args,
              Report report = {}) override;

    void setOutcome(bool isDelivered, std::string reportDetail = {});
    [[nodiscard]] const std::vector<Call>& calls() const { return recorded; }

private:
    Scheduler& scheduler;
    bool delivered = true;
    std::string detail;
    std::vector<Call> recorded;
    Lifetime lifetime;
};

}  // namespace roulette
