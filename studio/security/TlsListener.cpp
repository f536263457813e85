/*
 * Accepts connections and queues them for the server's user, after the TLS handshake when a
 * configuration is set. Raw descriptors line up in waiting, and startWaiting() turns them into
 * handshakes while slots are free. A handshake leaves its slot through the encrypted handler or
 * dropHandshake(), and both call startWaiting() again. Handshakes are kept in start order, so the
 * first is the oldest and the one to give way when it stalls while others wait.
 */
#include "security/TlsListener.h"

#include <QSslSocket>
#include <QTimer>

#include <unistd.h>

#include <algorithm>

namespace roulette::studio {

TlsListener::TlsListener(std::optional<QSslConfiguration> configuration, HandshakeLimits handshakeLimits,
                         QObject* parent)
    : QTcpServer(parent), tls(std::move(configuration)), limits(handshakeLimits), stallCheck(new QTimer(this)) {
    stallCheck->setSingleShot(true);
    connect(stallCheck, &QTimer::timeout, this, &TlsListener::dropStalled);
}

TlsListener::~TlsListener() {
    // Waiting descriptors have no socket object yet that would close them.
    for (const qintptr descriptor : std::as_const(waiting))
        ::close(static_cast<int>(descriptor));
}

void TlsListener::incomingConnection(qintptr descriptor) {
    if (tls) {
        admit(descriptor);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    handOn(socket);
}

void TlsListener::admit(qintptr descriptor) {
    waiting.append(descriptor);
    // Over the limit, the connection that has waited longest is closed, not the new one.
    if (waiting.size() > limits.maxWaiting)
        ::close(static_cast<int>(waiting.takeFirst()));
    // The stall timer runs only while connections wait, so an oldest handshake already past
    // stallMs is dropped here at once.
    if (handshaking.size() >= limits.maxHandshakes && handshaking.first().started.elapsed() >= limits.stallMs)
        dropHandshake(handshaking.first().socket);  // starts the next waiting one
    startWaiting();
}

void TlsListener::startWaiting() {
    // A descriptor that fails to become a socket takes no slot, and the loop goes on to the next.
    while (handshaking.size() < limits.maxHandshakes && !waiting.isEmpty())
        startHandshake(waiting.takeFirst());
    watchForStalls();
}

void TlsListener::watchForStalls() {
    if (waiting.isEmpty() || handshaking.size() < limits.maxHandshakes) {
        stallCheck->stop();
        return;
    }
    // A running timer is left alone. If its handshake has ended meanwhile, it fires early, and
    // dropStalled() sets it again for the present oldest. With stallMs 2000 and an oldest of 500
    // ms, the delay is 1500.
    if (!stallCheck->isActive())
        stallCheck->start(
            static_cast<int>(std::max<qint64>(0, limits.stallMs - handshaking.first().started.elapsed())));
}

void TlsListener::dropStalled() {
    // Each drop starts the next waiting connection, which goes to the back of the line.
    while (!waiting.isEmpty() && handshaking.size() >= limits.maxHandshakes &&
           handshaking.first().started.elapsed() >= limits.stallMs)
        dropHandshake(handshaking.first().socket);
    watchForStalls();
}

void TlsListener::startHandshake(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSslConfiguration(*tls);
    handshaking.append(Handshake{socket, {}});
    handshaking.last().started.start();
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, socket] { dropHandshake(socket); });
    connect(socket, &QSslSocket::encrypted, this, [this, socket, deadline] {
        deadline->deleteLater();
        forget(socket);
        ++finished;
        // From here on, an error or close no longer concerns the listener.
        socket->disconnect(this);
        handOn(socket);
        startWaiting();
    });
    // Anything that ends the connection before the handshake finished drops it.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { dropHandshake(socket); });
    // An error and a disconnect can both arrive for one socket; the second finds nothing to forget
    // and returns.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { dropHandshake(socket); });
    deadline->start(limits.timeoutMs);
    // The client's hello waits in the socket meanwhile; a connection dropped before then takes
    // the timer with it.
    const int waitMs = handshakeDelayMs();
    if (waitMs > 0)
        QTimer::singleShot(waitMs, socket, [socket] { socket->startServerEncryption(); });
    else
        socket->startServerEncryption();
}

bool TlsListener::forget(QSslSocket* socket) {
    for (qsizetype i = 0; i < handshaking.size(); ++i) {
        if (handshaking.at(i).socket == socket) {
            handshaking.removeAt(i);
            return true;
        }
    }
    return false;
}

void TlsListener::dropHandshake(QSslSocket* socket) {
    if (!forget(socket))
        return;  // already handed on or dropped
    // Cut off before abort(), whose disconnected signal would lead back here.
    socket->disconnect(this);
    socket->abort();
    // Deletion is deferred because this can run inside one of the socket's own signals.
    socket->deleteLater();
    startWaiting();
}

void TlsListener::handOn(QTcpSocket* socket) {
    addPendingConnection(socket);
}

}  // namespace roulette::studio
