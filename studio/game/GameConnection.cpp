#include "game/GameConnection.h"

#include <QLoggingCategory>
#include <QTcpSocket>

namespace roulette::studio {

namespace {
Q_LOGGING_CATEGORY(lcConnection, "roulette.studio.game")
}

GameConnection::GameConnection(QTcpSocket* client, QObject* parent, qint64 maxUnsentBytes)
    : QObject(parent), socket(client), maxUnsent(maxUnsentBytes) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &GameConnection::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (!closing) {
            closing = true;
            emit closed();
        }
    });
}

GameConnection::~GameConnection() = default;

void GameConnection::send(const QByteArray& message) {
    if (closing || socket->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    if (socket->bytesToWrite() + message.size() + 1 > maxUnsent) {
        qCInfo(lcConnection) << "client fell over" << maxUnsent << "bytes behind in reading; disconnected";
        drop();
        return;
    }
    socket->write(message.constData(), message.size());
    socket->write("\0", 1);
}

void GameConnection::drop() {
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
