#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace roulette {

// A TCP connection carrying UTF-8 text messages, each ended by one zero byte. A message
// never spans two data notifications and one notification carries one message.
//
// Notifications, all on later turns of the event loop:
// - onConnect: the connection is up;
// - onData(message): one whole message, without its zero byte;
// - onClose: the peer or the transport ended an established connection (not after close());
// - onIoError(reason): a connect attempt failed, or the transport failed; a failed connect
//   reports onIoError and never onClose;
// - onSecurityError(reason): the connection was refused for security.
// An endless message (more than kMaxMessageBytes without a zero byte) is reported as
// onIoError and the connection is closed, followed by onClose.
class XmlSocket {
public:
    static constexpr std::size_t kMaxMessageBytes = 1024 * 1024;

    virtual ~XmlSocket() = default;

    // Starts a connect; a pending or open connection is dropped first, without notifications.
    virtual void connect(const std::string& host, std::uint16_t port) = 0;
    // Closes the connection; no onClose follows.
    virtual void close() = 0;
    [[nodiscard]] virtual bool connected() const = 0;
    // Sends one message and its zero byte; ignored while not connected.
    virtual void send(const std::string& message) = 0;

    std::function<void()> onConnect;
    std::function<void(const std::string&)> onData;
    std::function<void()> onClose;
    std::function<void(const std::string&)> onIoError;
    std::function<void(const std::string&)> onSecurityError;
};

// Splits a byte stream into zero-ended messages. Keeps the unfinished tail between calls.
class ZeroByteFramer {
public:
    explicit ZeroByteFramer(std::size_t maxMessageBytes = XmlSocket::kMaxMessageBytes) : maxBytes(maxMessageBytes) {}

    enum class Result { Ok, Overflow };
    // Appends bytes and calls `message` for every message they complete, in order.
    // Overflow: the unfinished message passed the limit; the buffer is emptied.
    Result feed(const char* data, std::size_t size, const std::function<void(std::string)>& message);
    void clear() { pending.clear(); }

private:
    std::size_t maxBytes;
    std::string pending;
};

}  // namespace roulette
