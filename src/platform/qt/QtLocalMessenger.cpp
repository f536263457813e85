/*
 * Sends each call over a socket of its own, with the progress kept in a shared `Call` that the
 * signal handlers hold. Connecting triggers the write, and the write, an error or the deadline
 * then leads to `finish`, where the first to arrive decides the report.
 */
#include "platform/qt/QtLocalMessenger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

namespace roulette {

QtLocalMessenger::QtLocalMessenger(std::chrono::milliseconds sendTimeout)
    : timeout(sendTimeout), inFlight(std::make_unique<QObject>()) {}

QtLocalMessenger::~QtLocalMessenger() = default;

std::string QtLocalMessenger::encodeCall(const std::string& method, const std::vector<std::string>& args) {
    QJsonArray call;
    call.append(QString::fromStdString(method));
    for (const std::string& arg : args) {
        call.append(QString::fromStdString(arg));
    }
    // JSON escapes line breaks inside strings, so the closing "\n" is the only one in the line.
    return QJsonDocument(call).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

void QtLocalMessenger::send(const std::string& channel, const std::string& method, const std::vector<std::string>& args,
                            Report report) {
    struct Call {
        QByteArray line;
        qint64 written = 0;
        bool finished = false;
        Report report;
    };
    auto call = std::make_shared<Call>();
    call->line = QByteArray::fromStdString(encodeCall(method, args));
    call->report = std::move(report);

    // Destroying `inFlight` deletes the socket, its timer and their connections, which silences
    // unfinished calls.
    auto* socket = new QLocalSocket(inFlight.get());
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);

    // Ends the call once: the connection is let go and the report runs.
    auto finish = [call, socket](bool delivered, const std::string& detail) {
        // An error already queued may still arrive after the deadline has ended the call; the flag
        // discards it.
        if (call->finished) {
            return;
        }
        call->finished = true;
        socket->disconnect();
        if (delivered) {
            socket->disconnectFromServer();
        } else {
            // A failed call drops unsent bytes at once, while `disconnectFromServer` lets buffered
            // data go out first.
            socket->abort();
        }
        // Deferred because `finish` runs inside a handler of this socket or its child timer.
        socket->deleteLater();
        if (call->report) {
            call->report(delivered, detail);
        }
    };

    // Queued: QLocalSocket may fail inside connectToServer, and the report must come later.
    QObject::connect(
        socket, &QLocalSocket::connected, socket, [call, socket] { socket->write(call->line); }, Qt::QueuedConnection);
    QObject::connect(
        socket, &QLocalSocket::bytesWritten, socket,
        [call, finish](qint64 bytes) {
            // A write may be reported in parts: for a 40-byte line, 25 leaves the call open and a
            // further 15 completes it.
            call->written += bytes;
            if (call->written >= call->line.size()) {
                finish(true, "delivered");
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        socket, &QLocalSocket::errorOccurred, socket,
        [socket, finish](QLocalSocket::LocalSocketError) { finish(false, socket->errorString().toStdString()); },
        Qt::QueuedConnection);
    QObject::connect(deadline, &QTimer::timeout, socket, [finish] { finish(false, "timed out"); });

    deadline->start(static_cast<int>(timeout.count()));
    // Connecting comes last, with every handler attached, so an immediate failure is still caught.
    socket->connectToServer(QString::fromStdString(channel));
}

}  // namespace roulette
