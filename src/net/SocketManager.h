#pragma once

#include "net/XmlMessage.h"
#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/Timer.h"
#include "platform/XmlSocket.h"

#include <pugixml.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace roulette {

// The client's one long-lived connection to the game server, over an XmlSocket that it owns
// for its whole life. It keeps the connection up with a repeating reconnect timer and a retry
// budget, hands every incoming message, parsed, to `processSocketMessages`, and sends XML
// documents. It knows nothing of what the messages mean; derived classes override the hooks.
//
// Guarantees:
// - on every successful connection, in this order: `socketOpen` set, `subscribeToSocket`
//   called, reconnect timer stopped, budget set to 20, "SocketOpen" raised;
// - a close of an open connection starts the reconnect timer (5000 ms); every tick that finds
//   the socket closed spends one retry with a new connect attempt, which replaces a pending
//   one; when the budget is spent, the next tick stops the timer and raises "SocketClosed"
//   once;
// - a first connect that fails before any connection was ever open starts the same cycle
//   with a budget of 20;
// - every incoming message is traced at once and processed on a later turn, in arrival
//   order; a message that is not well-formed XML is traced and dropped;
// - `sendMessage` while the socket is not open drops the message silently;
// - "ConnectionProgress" (arg: Progress) is raised once after every change of `progress()`,
//   after the step's own events and trace lines; it changes nothing of what the channel does.
class SocketManager : public EventDispatcher {
public:
    static constexpr int kInitialRetries = 100;
    static constexpr int kRetriesPerConnection = 20;
    static constexpr Milliseconds kRetryPeriod{5000};
    static constexpr Milliseconds kProcessingDelay{1};

    // Where the connection stands; derived from the notifications, never traced on its own.
    enum class ConnectionState { Idle, Connecting, Open, Reconnecting, GivenUp };
    // "idle", "connecting", "open", "reconnecting", "given_up".
    [[nodiscard]] static const char* stateName(ConnectionState state);

    // Where the connection and its reconnect cycle stand, for a display of them.
    struct Progress {
        ConnectionState state = ConnectionState::Idle;
        // Attempts made in the reconnect cycle (0 before its first one); 0 outside a cycle.
        int attempt = 0;
        int attemptsAllowed = kRetriesPerConnection;
        // Scheduler time of the reconnect timer's next tick while it runs; -1 otherwise.
        std::int64_t nextAttemptMs = -1;
        bool operator==(const Progress&) const = default;
    };

    SocketManager(Scheduler& scheduler, std::unique_ptr<XmlSocket> socket);
    ~SocketManager() override;

    // Stores both and asks the socket to connect; reconnects reuse them. A port outside
    // 1..65535 is refused like a connect that throws: nothing is traced.
    void connectToSocket(const std::string& server, int port);
    // Sends the document's root element while the socket is open; otherwise drops it.
    void sendMessage(const pugi::xml_document& message);

    [[nodiscard]] bool socketOpen() const { return open; }
    [[nodiscard]] int retryCount() const { return retries; }
    [[nodiscard]] ConnectionState connectionState() const { return state; }
    [[nodiscard]] const std::string& server() const { return host; }
    [[nodiscard]] int port() const { return portNumber; }
    [[nodiscard]] bool reconnecting() const { return timer.running(); }
    [[nodiscard]] Progress progress() const;

    // The text a document is sent as: its root element, attributes in double quotes in the
    // order set, empty elements in the short form, children indented by two spaces per
    // level, without a line break after the root's end tag.
    [[nodiscard]] static std::string serialise(const pugi::xml_document& message);

protected:
    // Called once for every successful connection, before "SocketOpen" is raised.
    virtual void subscribeToSocket() {}
    // Called once for every incoming well-formed message, in arrival order.
    virtual void processSocketMessages(const XmlMessage& message) { (void)message; }

    [[nodiscard]] Scheduler& clock() const { return scheduler; }

private:
    void connect();
    void connected();
    void closed();
    void ioError();
    void securityError();
    void received(const std::string& text);
    void processNext();
    void tick();
    // Raises "ConnectionProgress" when `progress()` differs from what was last raised.
    void reportProgress();

    Scheduler& scheduler;
    std::unique_ptr<XmlSocket> socket;
    std::string host;
    int portNumber = 0;
    bool open = false;
    bool everOpen = false;
    bool firstFailureRetried = false;
    int retries = kInitialRetries;
    ConnectionState state = ConnectionState::Idle;
    Timer timer;
    std::int64_t nextTickMs = -1;
    Progress reported;
    std::deque<std::string> incoming;
    Lifetime lifetime;
};

}  // namespace roulette
