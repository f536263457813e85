#pragma once

#include "security/TlsListener.h"

#include <QSslConfiguration>

#include <optional>

namespace roulette::studio {

// What one HTTP listener allows a client.
struct HttpLimits {
    qsizetype maxHeaderBytes = 32 * 1024;  // request line and header fields; beyond: 431
    qsizetype maxBodyBytes = 256 * 1024;   // beyond: 413
    int handshakeTimeoutMs = 10000;        // a TLS handshake not finished by then is dropped
    int maxHandshakes = 64;                // handshakes under way at once; further connections wait their turn
    int handshakeStallMs = 1000;           // once the oldest is under way this long, a newcomer drops it
    int maxWaitingHandshakes = 4096;       // connections waiting for their turn; beyond, the oldest is closed
    int listenBacklog = 1024;              // connections the kernel holds until they are accepted
    int idleTimeoutMs = 60000;             // a connection that neither sends nor receives is closed
};

struct Latency;

// The listener of an HTTP server (TlsListener: only finished handshakes are handed on, at most
// `maxHandshakes` at once, a stalled one giving its place after `handshakeStallMs`). Every
// connection it hands on is watched for the limits: a request over them is answered 431, 413
// or 411 and the connection closed; an idle connection is closed. With a standing latency
// (read at each connection, when given) the server takes up a handshake only that long after
// the connection came in.
class HttpListener : public TlsListener {
    Q_OBJECT
public:
    HttpListener(std::optional<QSslConfiguration> tls, HttpLimits limits, const Latency* latency, QObject* parent);
    ~HttpListener() override;

protected:
    [[nodiscard]] int handshakeDelayMs() const override;
    void handOn(QTcpSocket* socket) override;

private:
    HttpLimits requestLimits;
    const Latency* latency;
};

}  // namespace roulette::studio
