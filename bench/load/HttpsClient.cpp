#include "load/HttpsClient.h"

#include "load/LoopbackConnect.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace roulette::bench {

namespace {

// No single answer of the load takes this long; a stuck peer ends the request instead of the run.
constexpr int kReceiveTimeoutSeconds = 30;

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

ssl_ctx_st* HttpsClient::newContext(const std::string& caFile) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (context == nullptr)
        return nullptr;
    if (SSL_CTX_load_verify_locations(context, caFile.c_str(), nullptr) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    // Without peer verification an OpenSSL client would carry on with a certificate that failed
    // the check.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    return context;
}

HttpsClient::HttpsClient(ssl_ctx_st* context, std::string sourceAddress, std::string serverHost,
                         std::uint16_t serverPort)
    : tls(context), source(std::move(sourceAddress)), host(std::move(serverHost)), port(serverPort) {}

HttpsClient::~HttpsClient() {
    close();
}

bool HttpsClient::open(std::string* error) {
    close();
    fd = connectFrom(source, host, port, error);
    if (fd < 0)
        return false;
    const timeval timeout{kReceiveTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (tls == nullptr)
        return true;
    ssl = startTls(tls, fd, host, error);
    if (ssl == nullptr) {
        close();
        return false;
    }
    return true;
}

// Can be called repeatedly, as both handles are reset. The TLS shutdown comes first because it
// still writes to the socket.
void HttpsClient::close() {
    if (ssl != nullptr) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
        ssl = nullptr;
    }
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

bool HttpsClient::sendAll(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL covers the plain path only; a process using TLS has to ignore SIGPIPE
        // itself, as the load generator's main does.
        const long n = ssl != nullptr ? SSL_write(ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                                      : ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool HttpsClient::receiveMore(std::string& buffer) {
    char chunk[16 * 1024];
    const long n = ssl != nullptr ? SSL_read(ssl, chunk, sizeof chunk) : ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0)
        return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<HttpAnswer> HttpsClient::get(const std::string& target, const std::string& extraHeaders,
                                           std::string* error) {
    if (!isOpen() && !open(error))
        return std::nullopt;
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) +
                                "\r\nConnection: keep-alive\r\n" + extraHeaders + "\r\n";
    if (!sendAll(request)) {
        *error = "the request could not be sent";
        close();
        return std::nullopt;
    }
    std::string buffer;
    std::size_t headerEnd = std::string::npos;
    // The last read may already have brought part of the body, which is kept below.
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!receiveMore(buffer)) {
            *error = "the connection ended before an answer";
            close();
            return std::nullopt;
        }
    }
    HttpAnswer answer;
    std::size_t lineStart = 0;
    bool statusLine = true;
    while (lineStart < headerEnd) {
        const std::size_t lineEnd = buffer.find("\r\n", lineStart);
        const std::string line = buffer.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (statusLine) {
            statusLine = false;
            const auto space = line.find(' ');
            // For "HTTP/1.1 200 OK" the space is at 8 and the number is read from 9, giving 200.
            answer.status = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = lower(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        // The prefix is 11 characters long: in "JSESSIONID=abc; Path=/" the semicolon is at 14, so
        // 3 characters, "abc", are kept. The separate key survives a later Set-Cookie, which
        // overwrites "set-cookie".
        if (name == "set-cookie" && value.rfind("JSESSIONID=", 0) == 0) {
            answer.headers["cookie"] = value.substr(11, value.find(';') - 11);
        }
        answer.headers[name] = value;
    }
    // A missing header reads as an empty string and so as length 0, which leaves the body empty.
    const std::size_t length = static_cast<std::size_t>(std::atoll(answer.headers["content-length"].c_str()));
    std::string body = buffer.substr(headerEnd + 4);
    while (body.size() < length) {
        if (!receiveMore(body)) {
            *error = "the connection ended inside an answer";
            close();
            return std::nullopt;
        }
    }
    answer.body = body.substr(0, length);
    if (lower(answer.headers["connection"]) == "close")
        close();
    return answer;
}

}  // namespace roulette::bench
