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
};

// Encodes form variables, "+" included, as application/x-www-form-urlencoded.
[[nodiscard]] std::string encodeForm(const FormVariables& variables);
// Percent-encodes one value for a query string or form body.
[[nodiscard]] std::string urlEncode(const std::string& value);

}  // namespace roulette
