#include "platform/qt/QtXmlSocket.h"

#include "platform/qt/VerifyingTls.h"
#include "utilities/Debug.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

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

QtXmlSocket::QtXmlSocket(const XmlSocketSecurity& security, TcpKeepAlive probing)
    : tls(security.tls ? std::make_unique<QSslConfiguration>(verifyingTls(security.caFile, "[SOCKET]")) : nullptr),
      handshakeTimeout(security.handshakeTimeout),
      keepAlive(probing) {}

QtXmlSocket::~QtXmlSocket() {
    drop();
}

void QtXmlSocket::connect(const std::string& host, std::uint16_t port) {
    drop();
    auto* next = new QSslSocket();
    socket = next;
    certificateRefused = false;
    const OwnerToken self = lifetime.token();
    // Queued connections put every notification on a later turn than the call that caused
    // it. A queued call may still arrive after its socket was dropped, or after this object
    // died: every handler checks both. Over TLS the connection is up once it is encrypted.
    const auto up = [this, self, next] {
        if (!self.expired()) {
            connectedEvent(next);
        }
    };
    if (tls) {
        QObject::connect(next, &QSslSocket::encrypted, next, up, Qt::QueuedConnection);
    } else {
        QObject::connect(next, &QSslSocket::connected, next, up, Qt::QueuedConnection);
    }
    QObject::connect(
        next, &QSslSocket::readyRead, next,
        [this, self, next] {
            if (!self.expired()) {
                readEvent(next);
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        next, &QSslSocket::errorOccurred, next,
        [this, self, next](QAbstractSocket::SocketError error) {
            if (!self.expired()) {
                errorEvent(next, static_cast<int>(error));
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        next, &QSslSocket::disconnected, next,
        [this, self, next] {
            if (!self.expired()) {
                disconnectedEvent(next);
            }
        },
        Qt::QueuedConnection);
    if (!tls) {
        next->connectToHost(QString::fromStdString(host), port);
        return;
    }
    // The refusal is not ignored, so the socket fails its handshake next; this marks that
    // failure as a security error. Direct: it is set before the queued failure arrives.
    QObject::connect(next, &QSslSocket::sslErrors, next, [this, self, next](const QList<QSslError>&) {
        if (!self.expired() && next == socket) {
            certificateRefused = true;
        }
    });
    auto* deadline = new QTimer(next);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, next, [this, self, next] {
        if (!self.expired() && next == socket && !open) {
            drop();
            if (onIoError) {
                onIoError("no TLS handshake within " + std::to_string(handshakeTimeout.count()) + " ms");
            }
        }
    });
    QObject::connect(next, &QSslSocket::encrypted, deadline, &QTimer::stop);
    deadline->start(handshakeTimeout);
    next->setSslConfiguration(*tls);
    // The certificate must name `host`, as an HTTPS address's host is checked.
    next->connectToHostEncrypted(QString::fromStdString(host), port);
}

void QtXmlSocket::close() {
    drop();
}

void QtXmlSocket::drop() {
    ++generation;
    open = false;
    framer.clear();
    if (socket) {
        QSslSocket* old = socket;
        socket = nullptr;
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

void QtXmlSocket::connectedEvent(QSslSocket* from) {
    if (from != socket) {
        return;
    }
    from->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    enableKeepAlive(*from, keepAlive);
    open = true;
    if (onConnect) {
        onConnect();
    }
}

void QtXmlSocket::readEvent(QSslSocket* from) {
    if (from != socket || !open) {
        return;
    }
    (void)deliverAvailable(from);
}

bool QtXmlSocket::deliverAvailable(QSslSocket* from) {
    const QByteArray bytes = from->readAll();
    if (bytes.isEmpty()) {
        return true;
    }
    std::vector<std::string> messages;
    const auto result = framer.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                    [&messages](std::string message) { messages.push_back(std::move(message)); });
    const OwnerToken self = lifetime.token();
    for (const std::string& message : messages) {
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
    if (result == ZeroByteFramer::Result::Overflow) {
        drop();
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

void QtXmlSocket::errorEvent(QSslSocket* from, int error) {
    if (from != socket) {
        return;
    }
    const bool wasOpen = open;
    if (wasOpen && error == QAbstractSocket::RemoteHostClosedError) {
        return;  // a plain peer close: the disconnected notification reports it
    }
    if (wasOpen && !deliverAvailable(from)) {
        return;
    }
    const std::string reason = from->errorString().toStdString();
    const bool refused = certificateRefused && !wasOpen;
    drop();
    const std::uint64_t closedAs = generation;
    const OwnerToken self = lifetime.token();
    if (refused) {
        if (onSecurityError) {
            onSecurityError(reason);
        }
        return;
    }
    if (onIoError) {
        onIoError(reason);
    }
    if (wasOpen && !self.expired() && generation == closedAs && onClose) {
        onClose();
    }
}

void QtXmlSocket::disconnectedEvent(QSslSocket* from) {
    if (from != socket) {
        return;
    }
    if (!open) {
        drop();
        return;
    }
    if (!deliverAvailable(from)) {
        return;
    }
    drop();
    if (onClose) {
        onClose();
    }
}

}  // namespace roulette
