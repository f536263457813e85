#include "game/GameConnection.h"

#include <QLoggingCategory>
#include <QSslSocket>
#include <QTcpSocket>

#include <sys/socket.h>

namespace roulette::studio {

namespace {
Q_LOGGING_CATEGORY(lcConnection, "roulette.studio.game")
}

GameConnection::GameConnection(QTcpSocket* client, QObject* parent, qint64 maxUnsentBytes)
    : QObject(parent),
      socket(client),
      maxUnsent(maxUnsentBytes),
      // Over TLS the bytes must be encrypted by the socket: the descriptor carries records.
      plain(qobject_cast<QSslSocket*>(client) == nullptr) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &GameConnection::readAvailable);
    // A write may find the peer gone and end the connection inside a broadcast: `closed`
    // follows on the next turn of the event loop, so the owner's walk is not disturbed.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (!closing) {
            closing = true;
            QMetaObject::invokeMethod(this, &GameConnection::closed, Qt::QueuedConnection);
        }
    });
    // A connection is taken a turn or more after it arrived (over TLS, after its handshake):
    // what the client sent meanwhile has been read into the socket and raised no signal here.
    if (socket->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &GameConnection::readAvailable, Qt::QueuedConnection);
    }
}

GameConnection::~GameConnection() = default;

QByteArray GameConnection::frame(const QByteArray& message) {
    QByteArray framed;
    framed.reserve(message.size() + 1);
    framed.append(message).append('\0');
    return framed;
}

void GameConnection::send(const QByteArray& message) {
    sendFramed(frame(message));
}

void GameConnection::sendFramed(const QByteArray& framed) {
    const int descriptor = directDescriptor(framed);
    finishFramed(framed, descriptor < 0 ? 0 : sendDirect(descriptor, framed));
}

int GameConnection::directDescriptor(const QByteArray& framed) {
    if (closing || socket->state() != QAbstractSocket::ConnectedState) {
        return -1;
    }
    if (socket->bytesToWrite() + framed.size() > maxUnsent) {
        qCInfo(lcConnection) << "client fell over" << maxUnsent << "bytes behind in reading; disconnected";
        drop();
        return -1;
    }
    // With nothing of ours queued the bytes may go straight to the kernel. Through the socket's
    // buffer each write would switch its write notifier on and off again, which costs the
    // event loop time in proportion to all its connections, for every connection.
    return plain && socket->bytesToWrite() == 0 ? static_cast<int>(socket->socketDescriptor()) : -1;
}

qint64 GameConnection::sendDirect(int descriptor, const QByteArray& framed) {
    const ssize_t written =
        ::send(descriptor, framed.constData(), static_cast<size_t>(framed.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    return written > 0 ? written : 0;
}

void GameConnection::finishFramed(const QByteArray& framed, qint64 sent) {
    // What the kernel did not take (or an error, which the socket then reports) goes the
    // socket's way, behind anything already queued.
    if (closing || socket->state() != QAbstractSocket::ConnectedState || sent >= framed.size())
        return;
    socket->write(framed.constData() + sent, framed.size() - sent);
    // A TLS socket would encrypt and send on a later turn of the event loop, one queued call
    // per connection; encrypted and handed to the kernel now, a broadcast reaches the last
    // connection as soon as the loop over them ends.
    if (!plain)
        (void)socket->flush();
}

void GameConnection::drop() {
    if (closing)
        return;
    closing = true;
    socket->abort();
    QMetaObject::invokeMethod(this, &GameConnection::closed, Qt::QueuedConnection);
}

void GameConnection::disconnectFromClient() {
    if (!closing) {
        socket->disconnectFromHost();
    }
}

void GameConnection::readAvailable() {
    while (!closing && socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->read(64 * 1024);
        if (bytes.isEmpty()) {
            break;
        }
        const auto result =
            framer.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()), [this](std::string text) {
                if (!closing) {
                    emit messageReceived(text);
                }
            });
        if (result == ZeroByteFramer::Result::Overflow) {
            qCInfo(lcConnection) << "client sent a message over" << XmlSocket::kMaxMessageBytes
                                 << "bytes without an end; disconnected";
            socket->abort();
            if (!closing) {
                closing = true;
                emit closed();
            }
        }
    }
}

}  // namespace roulette::studio
