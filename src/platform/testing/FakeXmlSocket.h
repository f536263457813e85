#pragma once

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/XmlSocket.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace roulette {

// An XmlSocket for tests. It records connect attempts, sent messages and closes; the test
// plays the peer with the simulate methods. Each simulated notification is delivered through
// the Scheduler on a later turn, and is dropped when the socket was closed or reconnected
// in between, as a real socket would.
class FakeXmlSocket : public XmlSocket {
public:
    enum class State { Idle, Connecting, Connected };
    struct Endpoint {
        std::string host;
        std::uint16_t port = 0;
    };

    explicit FakeXmlSocket(Scheduler& clock) : scheduler(clock) {}
    FakeXmlSocket(const FakeXmlSocket&) = delete;
    FakeXmlSocket& operator=(const FakeXmlSocket&) = delete;

    void connect(const std::string& host, std::uint16_t port) override;
    void close() override;
    [[nodiscard]] bool connected() const override { return state == State::Connected; }
    void send(const std::string& message) override;

    // The pending connect succeeds: onConnect.
    void acceptConnect();
    // The pending connect fails: onIoError, never onClose.
    void refuseConnect(const std::string& reason = "connection refused");
    // The connection is refused for security: onSecurityError.
    void refuseForSecurity(const std::string& reason = "security error");
    // The peer sends one message: onData.
    void receive(const std::string& message);
    // The peer ends the connection: onClose.
    void peerClose();
    // The transport fails on an open connection: onIoError then onClose.
    void failTransport(const std::string& reason = "connection reset");

    [[nodiscard]] State currentState() const { return state; }
    [[nodiscard]] const std::vector<Endpoint>& connects() const { return connectAttempts; }
    // Messages sent while connected, without their zero byte.
    [[nodiscard]] const std::vector<std::string>& sent() const { return sentMessages; }
    [[nodiscard]] int closeCount() const { return closes; }
    [[nodiscard]] OwnerToken token() const { return lifetime.token(); }

private:
    // Delivers `notify` on a later turn if the connection it belongs to is still the current one.
    void later(std::function<void()> notify);

    Scheduler& scheduler;
    State state = State::Idle;
    std::uint64_t generation = 0;
    std::vector<Endpoint> connectAttempts;
    std::vector<std::string> sentMessages;
    int closes = 0;
    Lifetime lifetime;
};

}  // namespace roulette
