#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace roulette::bench {

// One answer of the studio's web server or control API.
struct HttpAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case; Set-Cookie's JSESSIONID in "cookie"
    std::string body;
};

// A blocking HTTP/1.1 client on one kept-alive connection, over TLS when given a context, from
// a chosen loopback source address (so a load can come from many player addresses). Not
// thread-safe: one connection per thread.
class HttpsClient {
public:
    // A client context that checks the server's certificate against `caFile`; null on failure.
    [[nodiscard]] static ssl_ctx_st* newContext(const std::string& caFile);

    HttpsClient(ssl_ctx_st* tls, std::string sourceAddress, std::string host, std::uint16_t port);
    ~HttpsClient();
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    // Connects (and finishes the TLS handshake); false with `error` set on failure.
    [[nodiscard]] bool open(std::string* error);
    [[nodiscard]] bool isOpen() const { return fd >= 0; }
    // A GET of `target` (path and query) with the optional extra header lines (each ending
    // in "\r\n"); opens the connection first when it is not. Nothing on a transport failure,
    // with `error` set.
    [[nodiscard]] std::optional<HttpAnswer> get(const std::string& target, const std::string& extraHeaders,
                                                std::string* error);
    void close();

private:
    [[nodiscard]] bool sendAll(const std::string& bytes);
    // Reads more bytes onto `buffer`; false at the end of the stream or on an error.
    [[nodiscard]] bool receiveMore(std::string& buffer);

    ssl_ctx_st* tls;
    std::string source;
    std::string host;
    std::uint16_t port;
    int fd = -1;
    ssl_st* ssl = nullptr;
};

}  // namespace roulette::bench
