#pragma once

#include "platform/LocalMessenger.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace roulette {

// LocalMessenger over QLocalSocket: a call on channel C goes to the local server named C.
// The call is one line of UTF-8 JSON, an array of the method name and then the arguments,
// ended by "\n": ["updateBalance","<balance .../>"]. Each call uses its own connection,
// closed once the line is written. Sending never blocks the event loop: the connect and
// the write run on later turns. The report, when given, runs once on a later turn: delivered
// once the whole line was handed to the receiving side, failed when no server listens, the
// connection broke, or nothing was delivered within the timeout. Reports never run after
// the messenger is destroyed.
class QtLocalMessenger final : public LocalMessenger {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{2000};

    explicit QtLocalMessenger(std::chrono::milliseconds timeout = kDefaultTimeout);
    QtLocalMessenger(const QtLocalMessenger&) = delete;
    QtLocalMessenger& operator=(const QtLocalMessenger&) = delete;
    ~QtLocalMessenger() override;

    void send(const std::string& channel, const std::string& method, const std::vector<std::string>& args,
              Report report = {}) override;

    // The line a call is sent as, "\n" included.
    [[nodiscard]] static std::string encodeCall(const std::string& method, const std::vector<std::string>& args);

private:
    std::chrono::milliseconds timeout;
    std::unique_ptr<QObject> inFlight;  // parent of the connections still sending
};

}  // namespace roulette
