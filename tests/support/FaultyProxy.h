#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTcpServer;

namespace roulette::test {

// A TCP proxy on 127.0.0.1 and a free port in front of a loopback server, which a test turns
// faulty while clients use it. Runs on the test's event loop (spin it with waitUntil).
// - forwarding (the start): bytes pass both ways;
// - holdAnswers: what the server sends on a connection is kept back once the client has
//   spoken twice on it (so a TLS 1.3 handshake completes, and the answer to the request that
//   follows never reaches the client);
// - goSilent: nothing passes either way, every connection stays open and what arrives is read
//   and dropped, as from a peer that stopped without closing;
// - cutAll: every connection is reset on both sides, and bytes pass again on new ones;
// - rewriteAnswers: what the server sends passes through the test's rewrite first, as a man
//   in the middle would change it.
// Every byte that passes is kept, per direction, for the test to read.
class FaultyProxy {
public:
    // Throws std::runtime_error when it cannot listen.
    explicit FaultyProxy(std::uint16_t serverPort);
    FaultyProxy(const FaultyProxy&) = delete;
    FaultyProxy& operator=(const FaultyProxy&) = delete;
    ~FaultyProxy();

    [[nodiscard]] std::uint16_t port() const { return listeningPort; }
    // Connections accepted so far.
    [[nodiscard]] int connections() const { return accepted; }
    // Bytes of the server kept back since holdAnswers.
    [[nodiscard]] std::int64_t heldBytes() const { return held; }
    // Bytes that reached the client, over every connection.
    [[nodiscard]] std::int64_t forwardedToClients() const { return toClients; }

    // Everything the clients and the server sent through the proxy so far.
    [[nodiscard]] const std::string& seenFromClients() const { return fromClients; }
    [[nodiscard]] const std::string& seenFromServer() const { return fromServers; }

    void holdAnswers();
    void goSilent();
    void cutAll();
    // From now on each chunk the server sends is given to `rewrite` before it goes on.
    void rewriteAnswers(std::function<void(std::string&)> rewrite);

private:
    enum class Mode { Forward, HoldAnswers, Silent };
    struct Link;
    void fromClient(Link& link);
    void fromServer(Link& link);

    std::unique_ptr<QTcpServer> server;
    std::vector<std::unique_ptr<Link>> links;
    std::uint16_t target;
    std::uint16_t listeningPort = 0;
    Mode mode = Mode::Forward;
    int accepted = 0;
    std::int64_t held = 0;
    std::int64_t toClients = 0;
    std::string fromClients;
    std::string fromServers;
    std::function<void(std::string&)> rewriter;
};

}  // namespace roulette::test
