#pragma once

#include "web/HttpExchange.h"
#include "web/HttpListener.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QHostAddress;
class QObject;

namespace roulette::studio {

class FaultInjector;
class RequestLog;

// One HTTP or HTTPS listener (Qt HTTP Server) that hands every request, decoded, to one
// handler and writes its reply. Before the handler runs the request goes into the request
// log (when given; secrets redacted there) and meets any fault armed on its path (when a
// fault injector is given): an HTTP error, a dropped connection, a delay, malformed XML or
// an error element, after the fault injector's standing latency. Connections are accepted by an
// HttpListener, which enforces `limits` and holds each TLS handshake for the standing latency.
class HttpEndpoint {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    HttpEndpoint(Handler handler, FaultInjector* faults, RequestLog* log, QObject* parent, HttpLimits limits = {});
    ~HttpEndpoint();
    HttpEndpoint(const HttpEndpoint&) = delete;
    HttpEndpoint& operator=(const HttpEndpoint&) = delete;

    // Serves HTTPS with this configuration; must come before listen().
    void useTls(const QSslConfiguration& configuration);
    // The port listened on, 0 on failure.
    [[nodiscard]] quint16 listen(const QHostAddress& address, quint16 port);
    // TLS handshakes finished on every port listened on, since it listens.
    [[nodiscard]] int handshakesDone() const;

private:
    class Server;
    Server* server;  // a child of the parent QObject, deleted with the endpoint
    FaultInjector* faults;
    HttpLimits limits;
    QList<HttpListener*> listeners;  // children of the server
    std::optional<QSslConfiguration> tls;
};

}  // namespace roulette::studio
