/*
 * Runs each request through decoding, logging, fault lookup and an optional hold before the
 * handler's or the fault's reply is written. The nested server does this per request, while the
 * endpoint opens listeners and binds them to that server. Replies may be written after the request
 * call has returned, so the responder is shared and the socket is tracked by a guarded pointer.
 * The TLS configuration is copied into a listener when it is created, which is why it must be set
 * before listening.
 */
#include "web/HttpEndpoint.h"

#include "web/FaultInjector.h"
#include "web/RequestLog.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace roulette::studio {

namespace {

QString methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return QStringLiteral("GET");
        case QHttpServerRequest::Method::Post:
            return QStringLiteral("POST");
        case QHttpServerRequest::Method::Put:
            return QStringLiteral("PUT");
        case QHttpServerRequest::Method::Delete:
            return QStringLiteral("DELETE");
        case QHttpServerRequest::Method::Head:
            return QStringLiteral("HEAD");
        case QHttpServerRequest::Method::Options:
            return QStringLiteral("OPTIONS");
        case QHttpServerRequest::Method::Patch:
            return QStringLiteral("PATCH");
        default:
            return QStringLiteral("OTHER");
    }
}

// Copies everything a handler needs out of the request, so that the result can outlive it when the
// answer is held back.
HttpRequest decode(const QHttpServerRequest& request) {
    HttpRequest out;
    out.method = methodName(request.method());
    out.path = request.url().path();
    // The query stays encoded until decodeForm has split it; decoding first would let an escaped
    // "&" or "=" inside a value break the pairs apart.
    out.rawQuery = request.url().query(QUrl::FullyEncoded);
    out.query = decodeForm(out.rawQuery.toLatin1());
    out.body = request.body();
    out.peer = request.remoteAddress().toString();
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("cookie", Qt::CaseInsensitive) == 0) {
            const auto cookies = decodeCookies(value);
            for (auto it = cookies.begin(); it != cookies.end(); ++it) {
                // The first cookie of a name wins across several Cookie headers, the same rule
                // decodeCookies applies within one.
                if (!out.cookies.contains(it.key()))
                    out.cookies.insert(it.key(), it.value());
            }
        } else if (name.compare("authorization", Qt::CaseInsensitive) == 0) {
            out.authorization = value;
        } else if (name.compare("content-type", Qt::CaseInsensitive) == 0 &&
                   value.startsWith("application/x-www-form-urlencoded")) {
            // The body was copied before this loop, so the form can be decoded wherever the header
            // stands. The prefix match also accepts a trailing charset parameter.
            out.form = decodeForm(out.body);
        }
    }
    return out;
}

QHttpServerResponse toResponse(const HttpReply& reply) {
    QHttpServerResponse response(reply.contentType, reply.body,
                                 static_cast<QHttpServerResponder::StatusCode>(reply.status));
    response.addHeader("Cache-Control", "no-store");
    for (const auto& [name, value] : reply.headers)
        response.addHeader(name, value);
    return response;
}

}  // namespace

// Does not own the fault injector or the log. Either may be null, which turns that step off, but
// one that is given must outlive the server.
class HttpEndpoint::Server : public QAbstractHttpServer {
public:
    Server(Handler requestHandler, FaultInjector* faultInjector, RequestLog* requestLog, QObject* parent)
        : QAbstractHttpServer(parent), handler(std::move(requestHandler)), faults(faultInjector), log(requestLog) {}

protected:
    // Returns true on every path, which tells the Qt server that the request is taken, even if its
    // answer is written later or the connection is dropped.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        HttpRequest decoded = decode(request);
        if (log)
            log->add(decoded.method, decoded.path, decoded.rawQuery);
        // Taking the fault uses up a hit even if the client leaves before the answer is written.
        std::optional<Fault> fault = faults ? faults->take(decoded.path) : std::nullopt;
        if (fault && fault->kind == Fault::Kind::CloseConnection) {
            QPointer<QTcpSocket> guarded(socket);
            // The abort waits for the next turn of the event loop, so the socket is not torn down
            // while the server is still inside its call for this request.
            QTimer::singleShot(0, socket, [guarded] {
                if (guarded)
                    guarded->abort();
            });
            return true;
        }
        // The responder can only be moved, but the callbacks below must be copyable, hence the
        // shared pointer.
        auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
        QPointer<QTcpSocket> guarded(socket);
        // The standing latency and a delay fault hold the answer; after them it is the real one.
        int holdMs = faults ? faults->latency().requestMs : 0;
        // A delay adds to the standing latency: 200 ms of latency and a 3000 ms delay hold the
        // answer for 3200 ms. Clearing the fault then lets answer() call the handler as usual.
        // Other faults stay set and are only held for the latency.
        if (fault && fault->kind == Fault::Kind::Delay) {
            holdMs += fault->delayMs;
            fault.reset();
        }
        if (holdMs <= 0) {
            answer(decoded, fault, responder, guarded);
            return true;
        }
        // The request is captured by value because the Qt request is gone by then. Using the
        // server as context cancels the timer if the server is destroyed first. The handler runs
        // only after the hold, so it sees the state of that moment, and not at all if the socket
        // is gone.
        QTimer::singleShot(holdMs, this, [this, decoded, fault, responder, guarded] {
            if (guarded)
                answer(decoded, fault, responder, guarded);
        });
        return true;
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        toResponse(HttpReply::text(404, "not found\n")).write(makeResponder(request, socket));
    }

private:
    // Writes the handler's answer, or the fault's in its place.
    void answer(const HttpRequest& decoded, const std::optional<Fault>& fault,
                const std::shared_ptr<QHttpServerResponder>& responder, const QPointer<QTcpSocket>& socket) {
        HttpReply reply;
        if (!fault) {
            reply = handler(decoded);
            if (reply.later) {
                // The callback keeps the responder alive until the answer is ready. Writing moves
                // the responder out, so it can be called only once.
                reply.later([responder, socket](const HttpReply& ready) {
                    if (socket && socket->state() == QAbstractSocket::ConnectedState)
                        toResponse(ready).write(std::move(*responder));
                });
                return;
            }
        } else if (fault->kind == Fault::Kind::HttpError) {
            reply = HttpReply::text(fault->status, "injected fault\n");
        } else if (fault->kind == Fault::Kind::MalformedXml) {
            reply = HttpReply::xml("<response><balance>12</balance><unclosed>");
        } else {
            // Only ErrorElement reaches this branch, as handleRequest has already dealt with close
            // and delay. Escaping keeps an id with a quote or "<" inside the attribute.
            reply =
                HttpReply::xml("<response><error id=\"" + fault->errorId.toHtmlEscaped().toUtf8() + "\"/></response>");
        }
        toResponse(reply).write(std::move(*responder));
    }

    Handler handler;
    FaultInjector* faults;
    RequestLog* log;
};

HttpEndpoint::HttpEndpoint(Handler handler, FaultInjector* faultInjector, RequestLog* log, QObject* parent,
                           HttpLimits httpLimits)
    : server(new Server(std::move(handler), faultInjector, log, parent)), faults(faultInjector), limits(httpLimits) {}

HttpEndpoint::~HttpEndpoint() {
    // Takes the listeners with it, as they are its children.
    delete server;
}

void HttpEndpoint::useTls(const QSslConfiguration& configuration) {
    tls = configuration;
}

// May be called more than once; each success adds a listener to the same server. The listener gets
// a pointer to the injector's latency, so a later change applies to new connections without
// listening again. With port 0 the system picks the port, and the return value tells which.
quint16 HttpEndpoint::listen(const QHostAddress& address, quint16 port) {
    // The server's own TLS listener is not used: it stops completing handshakes once 30
    // connections were abandoned during theirs. The HttpListener hands it only finished ones.
    auto* listener = new HttpListener(tls, limits, faults ? &faults->latency() : nullptr, server);
    if (!listener->listen(address, port)) {
        delete listener;
        return 0;
    }
    server->bind(listener);
    listeners.append(listener);
    return listener->serverPort();
}

// Plain HTTP listeners add nothing, since only a finished TLS handshake raises their count.
int HttpEndpoint::handshakesDone() const {
    int done = 0;
    for (const HttpListener* listener : listeners)
        done += listener->handshakesDone();
    return done;
}

}  // namespace roulette::studio
