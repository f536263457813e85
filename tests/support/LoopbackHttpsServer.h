#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace roulette::test {

enum class ServerCertificate {
    SignedByTestCa,  // TestCa's server certificate: trusted by a client that trusts TestCa
    Rogue,           // TestCa's self-signed rogue certificate: refused by such a client
    Expired,         // signed by TestCa for this host, but expired: refused
    OtherHost,       // signed by TestCa and valid, but for another host name: refused
};

// An HTTPS server (Qt HTTP Server with TLS) on 127.0.0.1 and a free port, for tests. It
// answers on the test's event loop: the test must spin it (waitUntil). Routes are exact
// paths; any other path answers 404. It keeps every request it received.
class LoopbackHttpsServer {
public:
    struct Request {
        std::string method;  // "GET", "POST", ...
        std::string path;
        std::map<std::string, std::string> query;  // decoded, "+" read as a space; last value wins
        std::map<std::string, std::string> form;   // the same for a form-encoded body
        std::string body;
        std::string cookieHeader;  // the raw Cookie header, empty when none was sent

        // The value of one cookie the client sent; empty when it sent none of that name.
        [[nodiscard]] std::string cookie(const std::string& name) const;
    };
    struct Response {
        int status = 200;
        std::string body;
        std::string contentType = "text/xml; charset=utf-8";
        std::vector<std::string> setCookies = {};  // each one Set-Cookie value: "name=value; Path=/"
    };
    using Handler = std::function<Response(const Request&)>;

    // Throws std::runtime_error when it cannot listen.
    explicit LoopbackHttpsServer(ServerCertificate certificate = ServerCertificate::SignedByTestCa);
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;
    ~LoopbackHttpsServer();

    // Replaces the handler of `path`.
    void route(const std::string& path, Handler handler);
    [[nodiscard]] std::uint16_t port() const { return listeningPort; }
    // "https://127.0.0.1:<port>" followed by `pathAndQuery`.
    [[nodiscard]] std::string url(const std::string& pathAndQuery) const;
    [[nodiscard]] const std::vector<Request>& requests() const { return received; }

    // Decodes application/x-www-form-urlencoded text, "+" as a space, as the server does.
    [[nodiscard]] static std::map<std::string, std::string> decodeForm(const std::string& encoded);

private:
    class Server;
    Response answer(Request request);

    std::unique_ptr<Server> server;
    std::map<std::string, Handler> routes;
    std::vector<Request> received;
    std::uint16_t listeningPort = 0;
};

}  // namespace roulette::test
