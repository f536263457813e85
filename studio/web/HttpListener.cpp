#include "web/HttpListener.h"

#include "web/FaultInjector.h"
#include "web/RequestLimiter.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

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
    : TlsListener(std::move(configuration),
                  HandshakeLimits{httpLimits.handshakeTimeoutMs, httpLimits.maxHandshakes, httpLimits.handshakeStallMs,
                                  httpLimits.maxWaitingHandshakes},
                  parent),
      requestLimits(httpLimits),
      latency(standing) {
    // A crowd connecting together waits in the kernel's queue instead of having its connection
    // attempts dropped and retried a second later.
    setListenBacklogSize(requestLimits.listenBacklog);
}

HttpListener::~HttpListener() = default;

int HttpListener::handshakeDelayMs() const {
    return latency ? latency->handshakeMs : 0;
}

void HttpListener::handOn(QTcpSocket* socket) {
    new ConnectionWatch(socket, requestLimits);
    TlsListener::handOn(socket);
}

}  // namespace roulette::studio
