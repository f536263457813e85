/*
 * Collects the bytes of each connection until one whole HTTP request is there, answers it with 200
 * or 403 and closes. accept() enters a socket in both `open` and `requests`, read() fills its
 * buffer and passes head and body to verdict(), and the disconnected handler takes it out of both.
 * publishUrl() has a port to name only after listen() succeeded.
 */
#include "camera/PublishGate.h"

#include "security/SecretRandom.h"
#include "web/HttpExchange.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

namespace roulette::studio {

namespace {

Q_LOGGING_CATEGORY(lcGate, "roulette.studio.camera")

constexpr int kKeyBytes = 24;

// A stranger's text as one short printable line of the log.
QString printable(const QString& text) {
    // A line break is not printable and becomes '?', so the text cannot begin a log line of its
    // own.
    QString line = text.left(64);
    for (QChar& c : line) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return line;
}

QString formValue(const FormPairs& form, const QString& name) {
    for (const auto& [key, value] : form) {
        if (key == name)
            return value;
    }
    return {};
}

// The Content-Length of a request head; -1 when it has none or a broken one.
qsizetype contentLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            const qsizetype length = line.mid(colon + 1).trimmed().toLongLong(&ok);
            return ok && length >= 0 ? length : -1;
        }
    }
    return -1;
}

}  // namespace

PublishGate::PublishGate(QObject* parent) : QObject(parent), key(QString::fromStdString(SecretRandom::hex(kKeyBytes))) {
    connect(&server, &QTcpServer::newConnection, this, &PublishGate::accept);
}

PublishGate::~PublishGate() {
    // The sockets are children of `server`, which is destroyed after `open` and `requests`; a
    // disconnected signal sent then would reach a handler that uses dead members.
    for (QTcpSocket* socket : open)
        socket->disconnect(this);
}

bool PublishGate::listen() {
    return server.listen(QHostAddress::LocalHost, 0);
}

QString PublishGate::publishUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/publish").arg(server.serverPort());
}

void PublishGate::accept() {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        // abort() emits disconnected at once, and its handler shortens `open` before the new
        // socket is appended.
        if (open.size() >= kMostOpen)
            open.first()->abort();
        open.append(socket);
        requests.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            open.removeOne(socket);
            requests.remove(socket);
            socket->deleteLater();
        });
        // Counted from the accept, so bytes that trickle in do not extend it; the socket as
        // context ends the timer with it.
        QTimer::singleShot(kRequestMs, socket, [socket] { socket->abort(); });
    }
}

void PublishGate::read(QTcpSocket* socket) {
    QByteArray& request = requests[socket];
    request += socket->readAll();
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    if (request.size() > kMostRequestBytes) {
        // The disconnected handler removes the entry `request` refers to, so nothing may use it
        // after this.
        socket->abort();
        return;
    }
    if (headEnd < 0)
        return;
    const QByteArray head = request.left(headEnd);
    const qsizetype length = contentLength(head);
    const QByteArray body = request.mid(headEnd + 4);
    // With a length of 40 and 25 bytes here, the next readyRead continues; without a usable length
    // the body counts as empty.
    if (length >= 0 && body.size() < length)
        return;
    const int status = verdict(head, body.left(std::max<qsizetype>(length, 0)));
    socket->write(QByteArrayLiteral("HTTP/1.0 ") + QByteArray::number(status) + (status == 200 ? " OK" : " Forbidden") +
                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

int PublishGate::verdict(const QByteArray& head, const QByteArray& body) const {
    const FormPairs form = decodeForm(body);
    if (!head.startsWith("POST /publish ") || formValue(form, QStringLiteral("call")) != QLatin1String("publish"))
        return 403;
    if (SecretRandom::equalConstantTime(formValue(form, QStringLiteral("key")).toStdString(), key.toStdString()))
        return 200;
    qCWarning(lcGate).noquote() << "publish of stream" << printable(formValue(form, QStringLiteral("name"))) << "from"
                                << printable(formValue(form, QStringLiteral("addr")))
                                << "refused: not the camera's key";
    return 403;
}

}  // namespace roulette::studio
