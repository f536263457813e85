#pragma once

#include "platform/Lifetime.h"
#include "platform/NetConnection.h"
#include "platform/Scheduler.h"
#include "platform/testing/FakeNetStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace roulette {

// A NetConnection for tests. It records connect attempts (url and arguments), closes and the
// streams it made; the test plays the server with `acceptConnect`, `refuseConnect` and
// `serverClose`. Each notification is delivered through the Scheduler on a later turn, and is
// dropped when the connection was closed or reconnected in between, as a real one would.
class FakeNetConnection : public NetConnection {
public:
    enum class State { Idle, Connecting, Connected };
    struct Connect {
        std::string url;
        std::vector<std::string> arguments;
    };

    explicit FakeNetConnection(Scheduler& clock) : scheduler(clock) {}
    FakeNetConnection(const FakeNetConnection&) = delete;
    FakeNetConnection& operator=(const FakeNetConnection&) = delete;

    void connect(const std::string& url, const std::vector<std::string>& arguments) override;
    // An open connection reports "NetConnection.Connect.Closed" on a later turn.
    void close() override;
    [[nodiscard]] bool connected() const override { return state == State::Connected; }
    // A FakeNetStream; nullptr while not connected.
    [[nodiscard]] std::unique_ptr<NetStream> createStream(Seconds bufferTime, Seconds bufferMax,
                                                          std::int64_t largestPicture) override;

    // The pending connect succeeds: "NetConnection.Connect.Success".
    void acceptConnect();
    // The pending connect fails: "NetConnection.Connect.Failed".
    void refuseConnect();
    // The server ends the open connection: "NetConnection.Connect.Closed".
    void serverClose();

    [[nodiscard]] State currentState() const { return state; }
    [[nodiscard]] const std::vector<Connect>& connects() const { return connectAttempts; }
    [[nodiscard]] int closeCount() const { return closes; }
    // The last stream made, nullptr when none was made or it died.
    [[nodiscard]] FakeNetStream* lastStream() const { return streamAlive.expired() ? nullptr : stream; }
    [[nodiscard]] std::size_t streamsMade() const { return streamCount; }
    [[nodiscard]] OwnerToken token() const { return lifetime.token(); }

private:
    // Delivers `code` on a later turn if the connection it belongs to is still the current one.
    void later(State next, const char* code);

    Scheduler& scheduler;
    State state = State::Idle;
    std::uint64_t generation = 0;
    std::vector<Connect> connectAttempts;
    int closes = 0;
    FakeNetStream* stream = nullptr;
    OwnerToken streamAlive;
    std::size_t streamCount = 0;
    Lifetime lifetime;
};

}  // namespace roulette
