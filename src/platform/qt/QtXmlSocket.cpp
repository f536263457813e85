/*
 * Each `connect` makes a fresh QTcpSocket whose queued signals lead to the four event handlers,
 * and each handler ignores a socket that is no longer the current one. Incoming bytes go through
 * the framer in `deliverAvailable`, which the error and disconnect paths also call so that late
 * messages precede the closing notification. All endings pass through `drop`, which resets the
 * state before the receiver is told. Since a receiver may close, reconnect or destroy this object,
 * the lifetime token and `generation` are checked after callbacks where work remains.
 */
#include "platform/qt/QtXmlSocket.h"

#include "utilities/Debug.h"

#include <QByteArray>
#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <vector>

namespace roulette {
namespace {

// Qt turns keep-alive on but leaves its timing to the system, whose default waits two
// hours before the first probe: the timing is set on the descriptor itself.
void enableKeepAlive(QTcpSocket& socket, const TcpKeepAlive& keepAlive) {
    // Needs an established connection, since the options below are set on its live descriptor.
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    const int idle = static_cast<int>(keepAlive.idle.count());
    const int interval = static_cast<int>(keepAlive.interval.count());
    // The chain stops at the first option the system refuses. That is only logged: the connection
    // stays in use with whatever timing was set so far.
    const bool timed =
        setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
        setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 &&
        setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPCNT, &keepAlive.probes, sizeof keepAlive.probes) == 0;
    if (!timed) {
        Debug::log("[SOCKET] KEEP-ALIVE TIMING NOT SET");
    }
}

}  // namespace

QtXmlSocket::QtXmlSocket(TcpKeepAlive probing) : keepAlive(probing) {}

QtXmlSocket::~QtXmlSocket() {
    drop();
}

void QtXmlSocket::connect(const std::string& host, std::uint16_t port) {
    drop();
    auto* next = new QTcpSocket();
    socket = next;
    const OwnerToken self = lifetime.token();
    // Queued connections put every notification on a later turn than the call that caused
    // it. A queued call may still arrive after its socket was dropped, or after this object
    // died: every handler checks both.
    QObject::connect(
        next, &QTcpSocket::connected, next,
        [this, self, next] {
            if (!self.expired()) {
                connectedEvent(next);
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        next, &QTcpSocket::readyRead, next,
        [this, self, next] {
            if (!self.expired()) {
                readEvent(next);
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        next, &QTcpSocket::errorOccurred, next,
        [this, self, next](QAbstractSocket::SocketError error) {
            if (!self.expired()) {
                errorEvent(next, static_cast<int>(error));
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        next, &QTcpSocket::disconnected, next,
        [this, self, next] {
            if (!self.expired()) {
                disconnectedEvent(next);
            }
        },
        Qt::QueuedConnection);
    next->connectToHost(QString::fromStdString(host), port);
}

void QtXmlSocket::close() {
    drop();
}

void QtXmlSocket::drop() {
    ++generation;
    open = false;
    // Half a message from the old connection must not become the start of the first message on the
    // next one.
    framer.clear();
    if (socket) {
        QTcpSocket* old = socket;
        socket = nullptr;
        // Disconnecting the signals first keeps `abort` from reporting our own close as a peer's.
        // Deletion is deferred because `drop` can run inside a handler called by this very socket.
        old->disconnect();
        old->abort();
        old->deleteLater();
    }
}

void QtXmlSocket::send(const std::string& message) {
    if (!open || !socket) {
        return;
    }
    if (message.find('\0') != std::string::npos) {
        Debug::log("[SOCKET] MESSAGE HOLDING A ZERO BYTE NOT SENT");
        return;
    }
    QByteArray bytes = QByteArray::fromStdString(message);
    // The zero byte ends the message on the wire, so "<a/>" is sent as five bytes.
    bytes.append('\0');
    socket->write(bytes);
}

void QtXmlSocket::connectedEvent(QTcpSocket* from) {
    if (from != socket) {
        return;
    }
    from->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    enableKeepAlive(*from, keepAlive);
    // Set before the callback, so a receiver can already send from inside onConnect.
    open = true;
    if (onConnect) {
        onConnect();
    }
}

void QtXmlSocket::readEvent(QTcpSocket* from) {
    if (from != socket || !open) {
        return;
    }
    (void)deliverAvailable(from);
}

bool QtXmlSocket::deliverAvailable(QTcpSocket* from) {
    const QByteArray bytes = from->readAll();
    if (bytes.isEmpty()) {
        return true;
    }
    // Messages are collected first and handed out afterwards, because a receiver that closes calls
    // `drop`, which clears the framer, and that must not happen while `feed` is running.
    std::vector<std::string> messages;
    const auto result = framer.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                    [&messages](std::string message) { messages.push_back(std::move(message)); });
    const OwnerToken self = lifetime.token();
    for (const std::string& message : messages) {
        // The token is tested first: after destruction the members compared next no longer exist.
        if (self.expired() || from != socket || !open) {
            return false;
        }
        if (onData) {
            onData(message);
        }
    }
    if (self.expired() || from != socket || !open) {
        return false;
    }
    // Reached after the complete messages that preceded the overlong one have been handed out.
    if (result == ZeroByteFramer::Result::Overflow) {
        drop();
        // Taken after our own `drop`. If that made it 4, a reconnect inside onIoError drops again
        // and makes it 5, and the new connection is not told of the old one's close.
        const std::uint64_t closedAs = generation;
        if (onIoError) {
            onIoError("message longer than " + std::to_string(kMaxMessageBytes) + " bytes");
        }
        // No onClose when the receiver closed or reconnected from inside onIoError.
        if (!self.expired() && generation == closedAs && onClose) {
            onClose();
        }
        return false;
    }
    return true;
}

void QtXmlSocket::errorEvent(QTcpSocket* from, int error) {
    if (from != socket) {
        return;
    }
    // Remembered because `drop` clears `open`, and it decides whether onClose follows. A peer that
    // closes before the connection opened counts as a failed connect and gives onIoError alone.
    const bool wasOpen = open;
    if (wasOpen && error == QAbstractSocket::RemoteHostClosedError) {
        return;  // a plain peer close: the disconnected notification reports it
    }
    // Messages that arrived before the failure are delivered first; false means the connection was
    // already ended meanwhile, so there is nothing left to report.
    if (wasOpen && !deliverAvailable(from)) {
        return;
    }
    const std::string reason = from->errorString().toStdString();
    drop();
    const std::uint64_t closedAs = generation;
    const OwnerToken self = lifetime.token();
    if (onIoError) {
        onIoError(reason);
    }
    if (wasOpen && !self.expired() && generation == closedAs && onClose) {
        onClose();
    }
}

void QtXmlSocket::disconnectedEvent(QTcpSocket* from) {
    if (from != socket) {
        return;
    }
    // A connection that never opened has no close to report, so it is only cleaned up.
    if (!open) {
        drop();
        return;
    }
    if (!deliverAvailable(from)) {
        return;
    }
    // State is reset before onClose, so the receiver may reconnect from inside it, and no member
    // is touched afterwards.
    drop();
    if (onClose) {
        onClose();
    }
}

}  // namespace roulette
