#pragma once

#include "platform/Speech.h"

#include <string>
#include <utility>
#include <vector>

namespace roulette {

// A Speech for tests: keeps every text it would have spoken, in order. It has a voice until
// the test takes it away with `removeVoice`; from then on it says nothing, as the interface
// promises.
class RecordingSpeech final : public Speech {
public:
    [[nodiscard]] bool available() override { return reason.empty(); }
    [[nodiscard]] std::string unavailableReason() override { return reason; }
    void say(const std::string& text) override;
    void stop() override { ++stops; }

    void removeVoice(std::string why) { reason = std::move(why); }

    std::vector<std::string> said;
    int stops = 0;

private:
    std::string reason;
};

}  // namespace roulette
