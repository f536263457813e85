#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace roulette::test {

// Ends a connection with a TCP reset (a zero linger time), dropping what was not sent yet.
void resetConnection(QTcpSocket& socket);

// A raw TCP peer on 127.0.0.1 and a free port, for tests of clients. It accepts connections
// on the test's event loop (spin it with waitUntil) and talks to the latest one. Writes go
// out at once (no Nagle delay). Over TLS it presents one of TestCa's certificates, and a
// connection counts once its handshake has finished.
class LoopbackTcpPeer {
public:
    enum class Security {
        Plain,
        Tls,           // the server certificate, which a client trusting TestCa::caFile() accepts
        RogueTls,      // self-signed, not by the CA
        ExpiredTls,    // by the CA, expired
        ElsewhereTls,  // by the CA, for another host name
    };

    // Throws std::runtime_error when it cannot listen.
    explicit LoopbackTcpPeer(Security security = Security::Plain);
    LoopbackTcpPeer(const LoopbackTcpPeer&) = delete;
    LoopbackTcpPeer& operator=(const LoopbackTcpPeer&) = delete;
    ~LoopbackTcpPeer();

    [[nodiscard]] std::uint16_t port() const { return listeningPort; }
    // Connections accepted so far.
    [[nodiscard]] int connections() const { return accepted; }
    // The latest connection is up and the client has not closed it.
    [[nodiscard]] bool clientConnected() const;
    // Bytes received on the latest connection.
    [[nodiscard]] const std::string& received() const { return bytes; }

    // Writes to the latest connection and flushes.
    void send(const std::string& data);
    // Writes each part on its own, flushed, with `gap` of event-loop time between parts, so
    // they leave as separate TCP segments. Returns at once; `allSent` tells when done.
    void sendSegments(std::vector<std::string> parts, std::chrono::milliseconds gap = std::chrono::milliseconds(20));
    [[nodiscard]] bool allSent() const { return queued.empty(); }
    // Ends the latest connection from this side, after what was written.
    void closeClient();
    // Resets the latest connection (TCP RST), dropping what was not sent yet.
    void resetClient();

private:
    void sendNext(std::chrono::milliseconds gap);

    std::unique_ptr<QTcpServer> server;
    QTcpSocket* client = nullptr;
    std::vector<std::string> queued;
    std::string bytes;
    std::uint16_t listeningPort = 0;
    int accepted = 0;
};

}  // namespace roulette::test
