#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

namespace roulette::bench {

// A message of the table as one listener read it, and when (steady clock, ns).
struct Arrival {
    std::string message;
    std::int64_t ns = 0;
};

// Many players on the game channel at once, as the client joins it: a TCP connection (over TLS,
// verified against the studio's CA, unless the context is null), the session subscribe with the
// player's session and the table subscribe, zero-byte framed XML. Each connection's bytes are
// read by one of a few epoll threads and every message is stamped the moment its read returns,
// so the spread of one broadcast over the connections is what the server's writes made it
// (the threads read their connections in turn, a few microseconds each).
class GameListeners {
public:
    // `tls` (may be null: plain TCP) must outlive the listeners.
    GameListeners(std::string host, std::uint16_t port, int threads, ssl_ctx_st* tls);
    ~GameListeners();
    GameListeners(const GameListeners&) = delete;
    GameListeners& operator=(const GameListeners&) = delete;

    // Connects one listener for `userId` with its casino `session` from `sourceAddress` and
    // subscribes it; false with `error` when the connection fails.
    [[nodiscard]] bool add(const std::string& sourceAddress, const std::string& userId, const std::string& session,
                           std::string* error);
    // Waits until every listener's table subscribe was confirmed; false at `deadline`.
    [[nodiscard]] bool waitSubscribed(std::chrono::steady_clock::time_point deadline) const;
    // The next message the first listener received, in order; nothing at `deadline`.
    [[nodiscard]] std::optional<Arrival> nextOfFirst(std::chrono::steady_clock::time_point deadline);
    // Stops reading; after it, arrivals() is stable.
    void stop();
    // Per listener, everything it received, in order.
    [[nodiscard]] std::vector<const std::vector<Arrival>*> arrivals() const;
    // Listeners whose connection the server closed.
    [[nodiscard]] int closedCount() const { return closed.load(); }

private:
    struct Connection;
    void run(int epoll);
    void read(Connection& connection);

    std::string host;
    std::uint16_t port;
    ssl_ctx_st* tls;
    std::vector<int> epolls;
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<Connection>> connections;
    std::atomic<bool> stopping{false};
    std::atomic<int> subscribed{0};
    std::atomic<int> closed{0};
    std::mutex firstMutex;
    std::condition_variable firstReady;
    std::deque<Arrival> firstQueue;
};

}  // namespace roulette::bench
