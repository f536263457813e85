#pragma once

#include "platform/Lifetime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace roulette {

enum class HttpMethod { Get, Post };

// Form variables in the order they are sent; encoded as application/x-www-form-urlencoded.
using FormVariables = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    FormVariables form;  // POST only
};

enum class HttpOutcome {
    Completed,       // the server answered; `status` and `body` hold its answer
    TransportError,  // no answer: refused, reset, timed out, bad address
    SecurityError,   // refused for security: TLS handshake or certificate verification failed
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::TransportError;
    int status = 0;
    std::string body;
    std::string errorText;  // a short reason for a failure, never holding a secret

    [[nodiscard]] bool succeeded() const { return outcome == HttpOutcome::Completed && status >= 200 && status < 300; }
};

// HTTP GET and POST. Completion is reported exactly once, on a later turn of the event
// loop, unless the request was cancelled or its owner died first.
class HttpTransport {
public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~HttpTransport() = default;
    virtual RequestId send(const HttpRequest& request, OwnerToken owner, Completion done) = 0;
    virtual void cancel(RequestId id) = 0;
    // Opens `connections` connections to the server of `url` ahead of the requests that will
    // follow, besides the one a request to it sent just before or after uses, so that that many
    // more requests sent together later need no connection set-up of their own (over HTTP/2 one
    // connection serves them all). A hint: it sends no request and reports nothing, and a
    // transport without connections of its own ignores it.
    virtual void openAhead(const std::string& url, int connections) {
        (void)url;
        (void)connections;
    }
};

// Encodes form variables, "+" included, as application/x-www-form-urlencoded.
[[nodiscard]] std::string encodeForm(const FormVariables& variables);
// Percent-encodes one value for a query string or form body.
[[nodiscard]] std::string urlEncode(const std::string& value);

}  // namespace roulette
