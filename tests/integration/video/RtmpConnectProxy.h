#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTcpServer;

namespace roulette::test {

// A loopback TCP proxy in front of an RTMP server that reads what clients send: the extra
// arguments of their RTMP connect commands, which the server never shows; and holds back what
// the server sends, to stall a play and then deliver the backlog in one burst. Runs on the
// test's event loop (spin it with waitUntil).
class RtmpConnectProxy {
public:
    // Throws std::runtime_error when it cannot listen.
    explicit RtmpConnectProxy(std::uint16_t serverPort);
    RtmpConnectProxy(const RtmpConnectProxy&) = delete;
    RtmpConnectProxy& operator=(const RtmpConnectProxy&) = delete;
    ~RtmpConnectProxy();

    [[nodiscard]] std::uint16_t port() const { return listeningPort; }
    // From hold() to release(), what the server sends is kept; release() writes it all at once.
    void hold();
    void release();
    // The string arguments after the command object of each connect command seen, in order.
    [[nodiscard]] std::vector<std::vector<std::string>> connectArguments() const;

    // The arguments of the connect command in the bytes a client sent (handshake first), or
    // none while the command is incomplete or absent.
    [[nodiscard]] static std::optional<std::vector<std::string>> readConnect(const std::string& clientBytes);

private:
    struct Link;

    std::unique_ptr<QTcpServer> server;
    std::vector<std::unique_ptr<Link>> links;
    std::uint16_t target;
    std::uint16_t listeningPort = 0;
    bool holding = false;
};

}  // namespace roulette::test
