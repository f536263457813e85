#pragma once

#include "platform/Lifetime.h"
#include "platform/XmlSocket.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class QSslConfiguration;
class QSslSocket;

namespace roulette {

// TCP keep-alive of an established connection: after `idle` without traffic the system
// probes the peer every `interval`, and after `probes` unanswered probes the connection
// fails. A peer gone silent without closing (a dropped phone link, a dead host) is then
// found within idle + interval * probes, 30 s by default.
struct TcpKeepAlive {
    std::chrono::seconds idle{15};
    std::chrono::seconds interval{5};
    int probes = 3;
};

// How the game channel is secured. With `tls` on (the default of the settings) the connection
// speaks TLS and the server's certificate is verified as the HTTPS side verifies it: against
// the system's authorities and those of `caFile`, for the host name connected to. Off: plain
// TCP, for casinos that only speak it; anyone on the path then reads and rewrites the channel.
struct XmlSocketSecurity {
    bool tls = false;
    std::string caFile;
    // A TLS handshake not finished by then fails the connect as an input/output error.
    std::chrono::milliseconds handshakeTimeout{10000};
};

// The game channel's XmlSocket over a QSslSocket, with the guarantees of XmlSocket:
// - every notification runs on a later turn than the call that caused it;
// - messages of one burst are handed out one per onData call, in order, and delivery stops
//   as soon as a receiver closes, reconnects or destroys the socket;
// - a peer close is reported as onClose after the messages that arrived before it; an
//   unfinished message at that point is dropped;
// - a transport failure of an established connection is onIoError followed by onClose;
//   a failed connect is onIoError only;
// - a message longer than kMaxMessageBytes is onIoError, then the connection is closed,
//   then onClose;
// - a peer that stops answering keep-alive probes is onIoError followed by onClose;
// - over TLS the connection is up (onConnect) once the handshake has finished; a certificate
//   that fails verification is onSecurityError (never onConnect), any other handshake failure
//   onIoError.
// `send` refuses a message holding a zero byte, which would end it early and let the rest
// pass as a message of its own. The socket may be destroyed from inside any notification.
class QtXmlSocket final : public XmlSocket {
public:
    explicit QtXmlSocket(const XmlSocketSecurity& security = {}, TcpKeepAlive keepAlive = {});
    QtXmlSocket(const QtXmlSocket&) = delete;
    QtXmlSocket& operator=(const QtXmlSocket&) = delete;
    ~QtXmlSocket() override;

    void connect(const std::string& host, std::uint16_t port) override;
    void close() override;
    [[nodiscard]] bool connected() const override { return open; }
    void send(const std::string& message) override;

private:
    void drop();
    void connectedEvent(QSslSocket* from);
    void readEvent(QSslSocket* from);
    void errorEvent(QSslSocket* from, int error);
    void disconnectedEvent(QSslSocket* from);
    // Reads what has arrived and hands out the complete messages. False when the receiver
    // closed, reconnected or destroyed the socket meanwhile, or the message was too long.
    bool deliverAvailable(QSslSocket* from);

    QSslSocket* socket = nullptr;
    std::unique_ptr<QSslConfiguration> tls;  // null: plain TCP
    std::chrono::milliseconds handshakeTimeout;
    // The current connect's certificate was refused: its failure is a security error.
    bool certificateRefused = false;
    TcpKeepAlive keepAlive;
    ZeroByteFramer framer;
    bool open = false;
    // Counts drops, so a notification can tell whether its receiver closed or reconnected.
    std::uint64_t generation = 0;
    Lifetime lifetime;
};

}  // namespace roulette
