#include "web/HttpListener.h"

#include "web/FaultInjector.h"
#include "web/RequestLimiter.h"

#include <QLoggingCategory>
#include <QSslSocket>
#include <QTimer>

#include <unistd.h>

namespace roulette::studio {

namespace {

Q_LOGGING_CATEGORY(lcListener, "roulette.studio.web")

QByteArray refusal(RequestLimiter::Verdict verdict) {
    QByteArray status;
    switch (verdict) {
        case RequestLimiter::Verdict::HeaderTooLarge:
            status = "431 Request Header Fields Too Large";
            break;
        case RequestLimiter::Verdict::BodyTooLarge:
            status = "413 Content Too Large";
            break;
        case RequestLimiter::Verdict::LengthRequired:
        case RequestLimiter::Verdict::Within:
            status = "411 Length Required";
            break;
    }
    const QByteArray body = status.mid(4) + '\n';
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Watches one connection handed to the HTTP server. It is connected to the socket's
// readyRead before the server is, so it sees every byte first: the server reads all that is
// there on each readyRead, so what is there is what is new. A request over a limit is
// answered here, its bytes are taken away from the server, and the connection closes.
class ConnectionWatch : public QObject {
public:
    ConnectionWatch(QTcpSocket* watched, const HttpLimits& limits)
        : QObject(watched), socket(watched), limiter(limits.maxHeaderBytes, limits.maxBodyBytes) {
        idle.setSingleShot(true);
        idle.setInterval(limits.idleTimeoutMs);
        connect(&idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        connect(socket, &QTcpSocket::readyRead, this, &ConnectionWatch::inspect);
        connect(socket, &QTcpSocket::bytesWritten, &idle, qOverload<>(&QTimer::start));
        idle.start();
    }

private:
    void inspect() {
        idle.start();
        if (refused) {
            (void)socket->readAll();
            return;
        }
        if (socket->bytesAvailable() <= 0)
            return;
        const RequestLimiter::Verdict verdict = limiter.feed(socket->peek(socket->bytesAvailable()));
        if (verdict == RequestLimiter::Verdict::Within)
            return;
        qCInfo(lcListener) << "request over the limits refused:" << refusal(verdict).mid(9, 3);
        refused = true;
        (void)socket->readAll();
        socket->write(refusal(verdict));
        socket->disconnectFromHost();
    }

    QTcpSocket* socket;
    RequestLimiter limiter;
    QTimer idle;
    bool refused = false;
};

}  // namespace

HttpListener::HttpListener(std::optional<QSslConfiguration> configuration, HttpLimits httpLimits,
                           const Latency* standing, QObject* parent)
    : QTcpServer(parent), tls(std::move(configuration)), limits(httpLimits), latency(standing) {
    // A crowd connecting together waits in the kernel's queue instead of having its connection
    // attempts dropped and retried a second later.
    setListenBacklogSize(limits.listenBacklog);
}

HttpListener::~HttpListener() {
    for (const qintptr descriptor : std::as_const(waiting))
        ::close(static_cast<int>(descriptor));
}

void HttpListener::incomingConnection(qintptr descriptor) {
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

void HttpListener::admit(qintptr descriptor) {
    waiting.append(descriptor);
    if (waiting.size() > limits.maxWaitingHandshakes)
        ::close(static_cast<int>(waiting.takeFirst()));
    if (handshaking.size() >= limits.maxHandshakes && handshaking.first().started.elapsed() >= limits.handshakeStallMs)
        dropHandshake(handshaking.first().socket);  // starts the next waiting one
    startWaiting();
}

void HttpListener::startWaiting() {
    while (handshaking.size() < limits.maxHandshakes && !waiting.isEmpty())
        startHandshake(waiting.takeFirst());
}

void HttpListener::startHandshake(qintptr descriptor) {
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
        handOn(socket);
        startWaiting();
    });
    // Anything that ends the connection before the handshake finished drops it.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { dropHandshake(socket); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { dropHandshake(socket); });
    deadline->start(limits.handshakeTimeoutMs);
    // The client's hello waits in the socket meanwhile; a connection dropped before then takes
    // the timer with it.
    const int waitMs = latency ? latency->handshakeMs : 0;
    if (waitMs > 0)
        QTimer::singleShot(waitMs, socket, [socket] { socket->startServerEncryption(); });
    else
        socket->startServerEncryption();
}

bool HttpListener::forget(QSslSocket* socket) {
    for (qsizetype i = 0; i < handshaking.size(); ++i) {
        if (handshaking.at(i).socket == socket) {
            handshaking.removeAt(i);
            return true;
        }
    }
    return false;
}

void HttpListener::dropHandshake(QSslSocket* socket) {
    if (!forget(socket))
        return;  // already handed on or dropped
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    startWaiting();
}

void HttpListener::handOn(QTcpSocket* socket) {
    new ConnectionWatch(socket, limits);
    addPendingConnection(socket);
}

}  // namespace roulette::studio
