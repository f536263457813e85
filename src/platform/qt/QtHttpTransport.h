#pragma once

#include "platform/HttpTransport.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;

namespace roulette {

// What one request may take before it fails.
struct HttpLimits {
    // No byte for this long: "timed out".
    std::chrono::milliseconds idleTimeout{30000};
    // The whole answer must have arrived this long after the request was sent, however
    // steadily its bytes trickle in.
    std::chrono::milliseconds deadline{60000};
    // An answer body longer than this fails as soon as it is announced or passes the size,
    // without being read further. Far above any document of the casino server.
    std::int64_t maxBodyBytes = 8 * 1024 * 1024;
};

// HTTP GET and form POST over one QNetworkAccessManager.
// - Cookies set by any answer are kept for the life of the transport and sent with later
//   requests, as the casino server identifies the session by them.
// - TLS certificates are always verified. An extra CA file (PEM, one or more certificates)
//   is added to the system's trusted set; every request carries the same configuration, so
//   kept-alive connections never mix trust settings.
// - Any HTTP answer, 4xx and 5xx included, is Completed with its status and body. A refused
//   handshake or certificate is SecurityError; no answer at all is TransportError. A request
//   that goes idle past the idle timeout, or has no whole answer by its deadline, or whose body
//   passes the size limit, is a TransportError saying which.
// - HTTP/2 is offered (ALPN) and used where the server speaks it; otherwise HTTP/1.1 with
//   kept-alive connections, up to six at once per server.
// - The completion runs exactly once, on a later turn of the event loop, unless the request
//   was cancelled or its owner expired first; then it never runs.
// Needs a QCoreApplication; lives on its thread.
class QtHttpTransport final : public HttpTransport {
public:
    // `caFile` empty: the system's trusted set alone.
    explicit QtHttpTransport(const std::string& caFile = {}, HttpLimits limits = {});
    QtHttpTransport(const QtHttpTransport&) = delete;
    QtHttpTransport& operator=(const QtHttpTransport&) = delete;
    ~QtHttpTransport() override;

    RequestId send(const HttpRequest& request, OwnerToken owner, Completion done) override;
    void cancel(RequestId id) override;
    // TCP and TLS handshakes with the server of `url` (https or http), `connections` of them
    // (at most five), on the manager's own connections, which its requests then use.
    void openAhead(const std::string& url, int connections) override;

    // Certificates read from the CA file; 0 when none was given or it held none.
    [[nodiscard]] int extraCaCount() const { return caCount; }

private:
    struct Pending {
        QNetworkReply* reply = nullptr;
        OwnerToken owner;
        Completion done;
        std::string securityReason{};  // set once the reply reported TLS errors
        std::string limitReason{};     // set when the reply was aborted for passing a limit
        std::string body{};            // what has arrived of the answer's body so far
    };

    // How far Qt may read an answer ahead of the transport taking it.
    static constexpr std::int64_t kReadAheadBytes = 64 * 1024;

    void finished(RequestId id);
    // Takes what has arrived of the body of `id`; past the size limit, aborts the reply.
    void readBody(RequestId id);
    [[nodiscard]] std::string tooLongReason() const;
    // Aborts the reply of `id`, which then completes as a TransportError for `reason`.
    void abortPastLimit(RequestId id, const std::string& reason);

    std::unique_ptr<QNetworkAccessManager> manager;
    int caCount = 0;  // set while `tls` is made
    std::unique_ptr<QSslConfiguration> tls;
    HttpLimits limits;
    std::map<RequestId, Pending> pending;
    RequestId nextId = 1;
};

}  // namespace roulette
