#pragma once

#include <QList>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

class QSslSocket;

namespace roulette::studio {

// What one HTTP listener allows a client.
struct HttpLimits {
    qsizetype maxHeaderBytes = 32 * 1024;  // request line and header fields; beyond: 431
    qsizetype maxBodyBytes = 256 * 1024;   // beyond: 413
    int handshakeTimeoutMs = 10000;        // a TLS handshake not finished by then is dropped
    int maxHandshakes = 64;                // handshakes under way; the oldest goes first
    int idleTimeoutMs = 60000;             // a connection that neither sends nor receives is closed
};

struct Latency;

// Accepts the TCP connections of an HTTP server itself and hands it only connections that
// are ready: over TLS, only once the handshake has finished, so connections abandoned during
// the handshake (closed, or silent) are dropped here and never count against the server. Every
// connection it hands on is watched for the limits: a request over them is answered 431, 413
// or 411 and the connection closed; an idle connection is closed. With a standing latency
// (read at each connection, when given) the server takes up a handshake only that long after
// the connection came in.
class HttpListener : public QTcpServer {
    Q_OBJECT
public:
    HttpListener(std::optional<QSslConfiguration> tls, HttpLimits limits, const Latency* latency, QObject* parent);

    // Handshakes under way now.
    [[nodiscard]] int handshakeCount() const { return static_cast<int>(handshaking.size()); }
    // Handshakes finished since the listener started: one per TLS connection handed on.
    [[nodiscard]] int handshakesDone() const { return finished; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void startHandshake(qintptr descriptor);
    void dropHandshake(QSslSocket* socket);
    void handOn(QTcpSocket* socket);

    std::optional<QSslConfiguration> tls;
    HttpLimits limits;
    const Latency* latency;
    QList<QSslSocket*> handshaking;  // oldest first
    int finished = 0;
};

}  // namespace roulette::studio
