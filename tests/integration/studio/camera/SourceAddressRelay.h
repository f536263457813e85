#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace roulette::test {

// A TCP relay on 127.0.0.1 and a free port to a loopback server, whose connections to the
// server come from a loopback address of the test's choosing: so that a program that cannot
// bind its source address (ffprobe) reaches the server as from that address. It runs on a
// thread of its own, so a test may block on such a program meanwhile.
class SourceAddressRelay {
public:
    // Throws std::runtime_error when it cannot listen.
    SourceAddressRelay(std::uint16_t serverPort, std::string source);
    SourceAddressRelay(const SourceAddressRelay&) = delete;
    SourceAddressRelay& operator=(const SourceAddressRelay&) = delete;
    ~SourceAddressRelay();

    [[nodiscard]] std::uint16_t port() const { return listeningPort; }

private:
    void relay();
    [[nodiscard]] int connectToServer() const;

    std::uint16_t serverPort;
    std::string source;
    int listener = -1;
    std::uint16_t listeningPort = 0;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

}  // namespace roulette::test
