#pragma once

#include <QElapsedTimer>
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
    int maxHandshakes = 64;                // handshakes under way at once; further connections wait their turn
    int handshakeStallMs = 1000;           // once the oldest is under way this long, a newcomer drops it
    int maxWaitingHandshakes = 4096;       // connections waiting for their turn; beyond, the oldest is closed
    int listenBacklog = 1024;              // connections the kernel holds until they are accepted
    int idleTimeoutMs = 60000;             // a connection that neither sends nor receives is closed
};

struct Latency;

// Accepts the TCP connections of an HTTP server itself and hands it only connections that
// are ready: over TLS, only once the handshake has finished, so connections abandoned during
// the handshake (closed, or silent) are dropped here and never count against the server. At
// most `maxHandshakes` run at once; a crowd arriving together (a full table's bets) waits its
// turn in arrival order, while a handshake stalled for `handshakeStallMs` gives its place to a
// newcomer, so silent connections cannot hold every place until their deadline. Every
// connection it hands on is watched for the limits: a request over them is answered 431, 413
// or 411 and the connection closed; an idle connection is closed. With a standing latency
// (read at each connection, when given) the server takes up a handshake only that long after
// the connection came in.
class HttpListener : public QTcpServer {
    Q_OBJECT
public:
    HttpListener(std::optional<QSslConfiguration> tls, HttpLimits limits, const Latency* latency, QObject* parent);
    ~HttpListener() override;

    // Handshakes under way now.
    [[nodiscard]] int handshakeCount() const { return static_cast<int>(handshaking.size()); }
    // Handshakes finished since the listener started: one per TLS connection handed on.
    [[nodiscard]] int handshakesDone() const { return finished; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Handshake {
        QSslSocket* socket;
        QElapsedTimer started;
    };
    void admit(qintptr descriptor);
    void startWaiting();
    void startHandshake(qintptr descriptor);
    void dropHandshake(QSslSocket* socket);
    // Takes the socket off the handshakes under way; false when it was not on them.
    bool forget(QSslSocket* socket);
    void handOn(QTcpSocket* socket);

    std::optional<QSslConfiguration> tls;
    HttpLimits limits;
    const Latency* latency;
    QList<Handshake> handshaking;  // oldest first
    QList<qintptr> waiting;        // accepted descriptors, oldest first
    int finished = 0;
};

}  // namespace roulette::studio
