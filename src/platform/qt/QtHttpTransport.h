#pragma once

#include "platform/HttpTransport.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;

namespace roulette {

// HTTP GET and form POST over one QNetworkAccessManager.
// - Cookies set by any answer are kept for the life of the transport and sent with later
//   requests, as the casino server identifies the session by them.
// - TLS certificates are always verified. An extra CA file (PEM, one or more certificates)
//   is added to the system's trusted set; every request carries the same configuration, so
//   kept-alive connections never mix trust settings.
// - Any HTTP answer, 4xx and 5xx included, is Completed with its status and body. A refused
//   handshake or certificate is SecurityError; no answer at all is TransportError. A request
//   that gets no answer within the timeout is a TransportError.
// - The completion runs exactly once, on a later turn of the event loop, unless the request
//   was cancelled or its owner expired first; then it never runs.
// Needs a QCoreApplication; lives on its thread.
class QtHttpTransport final : public HttpTransport {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

    // `caFile` empty: the system's trusted set alone.
    explicit QtHttpTransport(const std::string& caFile = {}, std::chrono::milliseconds timeout = kDefaultTimeout);
    QtHttpTransport(const QtHttpTransport&) = delete;
    QtHttpTransport& operator=(const QtHttpTransport&) = delete;
    ~QtHttpTransport() override;

    RequestId send(const HttpRequest& request, OwnerToken owner, Completion done) override;
    void cancel(RequestId id) override;

    // Certificates read from the CA file; 0 when none was given or it held none.
    [[nodiscard]] int extraCaCount() const { return caCount; }

private:
    struct Pending {
        QNetworkReply* reply = nullptr;
        OwnerToken owner;
        Completion done;
        std::string securityReason;  // set once the reply reported TLS errors
    };

    void finished(RequestId id);

    std::unique_ptr<QNetworkAccessManager> manager;
    std::unique_ptr<QSslConfiguration> tls;
    std::chrono::milliseconds timeout;
    std::map<RequestId, Pending> pending;
    RequestId nextId = 1;
    int caCount = 0;
};

}  // namespace roulette
