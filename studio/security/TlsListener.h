#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

class QSslSocket;
class QTimer;

namespace roulette::studio {

// How a TlsListener bounds the handshakes of its clients.
struct HandshakeLimits {
    int timeoutMs = 10000;   // a TLS handshake not finished by then is dropped
    int maxHandshakes = 64;  // handshakes under way at once; further connections wait their turn
    int stallMs = 1000;      // once the oldest is under way this long, a newcomer drops it
    int maxWaiting = 4096;   // connections waiting for their turn; beyond, the oldest is closed
};

// Accepts TCP connections itself and hands on (as pending connections) only those that are
// ready: over TLS, only once the handshake has finished, so connections abandoned during the
// handshake (closed, or silent) are dropped here and never reach the server behind. At most
// `maxHandshakes` run at once; a crowd arriving together waits its turn in arrival order, while
// a handshake stalled for `stallMs` gives its place to a newcomer, so silent connections cannot
// hold every place until their deadline; connections already waiting are such newcomers too,
// so a crowd of silent connections that came in together with a player holds the player up for
// no more than a stall time per `maxHandshakes` of them. Without a TLS configuration it hands on
// plain sockets at once. Qt's own QSslServer is not used: it counts connections still in their
// handshake as pending, and stops accepting once enough of them were abandoned.
class TlsListener : public QTcpServer {
    Q_OBJECT
public:
    TlsListener(std::optional<QSslConfiguration> tls, HandshakeLimits limits, QObject* parent);
    ~TlsListener() override;

    // Connections accepted from now on are served with `configuration` within `handshakeLimits`.
    void useTls(const QSslConfiguration& configuration, HandshakeLimits handshakeLimits) {
        tls = configuration;
        limits = handshakeLimits;
    }
    [[nodiscard]] bool servesTls() const { return tls.has_value(); }
    // Handshakes under way now.
    [[nodiscard]] int handshakeCount() const { return static_cast<int>(handshaking.size()); }
    // Handshakes finished since the listener started: one per TLS connection handed on.
    [[nodiscard]] int handshakesDone() const { return finished; }

protected:
    void incomingConnection(qintptr descriptor) override;
    // How long a new connection's handshake waits before it is taken up.
    [[nodiscard]] virtual int handshakeDelayMs() const { return 0; }
    // Hands a ready socket to the server (addPendingConnection).
    virtual void handOn(QTcpSocket* socket);

private:
    struct Handshake {
        QSslSocket* socket;
        QElapsedTimer started;
    };
    void admit(qintptr descriptor);
    void startWaiting();
    void startHandshake(qintptr descriptor);
    void dropHandshake(QSslSocket* socket);
    // While connections wait and every place is taken, drops the stalled handshakes, one per
    // waiting connection, when the oldest stalls.
    void watchForStalls();
    void dropStalled();
    // Takes the socket off the handshakes under way; false when it was not on them.
    bool forget(QSslSocket* socket);

    std::optional<QSslConfiguration> tls;
    HandshakeLimits limits;
    QList<Handshake> handshaking;  // oldest first
    QList<qintptr> waiting;        // accepted descriptors, oldest first
    QTimer* stallCheck;
    int finished = 0;
};

}  // namespace roulette::studio
