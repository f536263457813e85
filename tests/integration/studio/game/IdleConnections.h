#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace roulette::test::gameserver {

// A stranger's connections to the game channel: plain TCP from loopback source addresses of
// its choosing (`sourceOf(n)` for the n-th connection it makes) that never send a byte. When
// reconnecting, a thread of its own opens a new one, from the next address, for every one the
// server closes, as fast as it can.
class IdleConnections {
public:
    IdleConnections(std::uint16_t port, int count, std::function<std::string(int)> sourceOf, bool reconnecting);
    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;
    ~IdleConnections();

    // Connections the server has not closed (those still in the kernel's queue included).
    [[nodiscard]] int openCount();
    // Connections made so far.
    [[nodiscard]] int madeCount() const { return made.load(); }

private:
    [[nodiscard]] int connectNext();
    void reconnectClosed();

    std::uint16_t port;
    std::function<std::string(int)> sourceOf;
    std::mutex mutex;
    std::vector<int> descriptors;
    std::atomic<int> made{0};
    std::atomic<bool> stopping{false};
    std::thread reconnector;
};

}  // namespace roulette::test::gameserver
