#include "load/GameListeners.h"

#include "load/LoopbackConnect.h"

#include "platform/XmlSocket.h"

#include <openssl/ssl.h>

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace roulette::bench {

namespace {

// Counted from the steady clock's epoch, so a caller can turn a stamp back into a time_point and
// compare it with its own clock readings.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool sendMessage(int fd, SSL* ssl, const std::string& text) {
    const std::string framed = text + '\0';
    if (ssl != nullptr)
        return SSL_write(ssl, framed.data(), static_cast<int>(framed.size())) == static_cast<int>(framed.size());
    return ::send(fd, framed.data(), framed.size(), MSG_NOSIGNAL) == static_cast<long>(framed.size());
}

}  // namespace

struct GameListeners::Connection {
    int fd = -1;
    SSL* ssl = nullptr;  // null: plain TCP
    bool first = false;
    bool confirmed = false;
    ZeroByteFramer framer;
    std::vector<Arrival> arrivals;
};

GameListeners::GameListeners(std::string serverHost, std::uint16_t serverPort, int threadCount, ssl_ctx_st* context)
    : host(std::move(serverHost)), port(serverPort), tls(context) {
    connections.reserve(4096);
    for (int i = 0; i < threadCount; ++i) {
        const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
        epolls.push_back(epoll);
        threads.emplace_back([this, epoll] { run(epoll); });
    }
}

GameListeners::~GameListeners() {
    stop();
    for (const auto& connection : connections) {
        SSL_free(connection->ssl);
        ::close(connection->fd);
    }
    for (int epoll : epolls)
        ::close(epoll);
}

bool GameListeners::add(const std::string& sourceAddress, const std::string& userId, const std::string& session,
                        std::string* error) {
    const int fd = connectFrom(sourceAddress, host, port, error);
    if (fd < 0)
        return false;
    SSL* ssl = nullptr;
    if (tls != nullptr) {
        ssl = startTls(tls, fd, host, error);
        if (ssl == nullptr) {
            ::close(fd);
            return false;
        }
    }
    // The two subscribes as the client sends them.
    if (!sendMessage(fd, ssl,
                     "<subscribe channel=\"session-" + userId + "\" session=\"" + session +
                         "\"><gameType>roulette</gameType></subscribe>") ||
        !sendMessage(fd, ssl, "<subscribe channel=\"table-1\"><player id=\"" + userId + "\" vtid=\"\"/></subscribe>")) {
        *error = "game channel subscribe could not be sent";
        SSL_free(ssl);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->ssl = ssl;
    connection->first = connections.empty();
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.ptr = connection.get();
    const int epoll = epolls[connections.size() % epolls.size()];
    connections.push_back(std::move(connection));
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
    return true;
}

bool GameListeners::waitSubscribed(std::chrono::steady_clock::time_point deadline) const {
    while (subscribed.load() < static_cast<int>(connections.size())) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::optional<Arrival> GameListeners::nextOfFirst(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(firstMutex);
    if (!firstReady.wait_until(lock, deadline, [this] { return !firstQueue.empty(); }))
        return std::nullopt;
    Arrival next = std::move(firstQueue.front());
    firstQueue.pop_front();
    return next;
}

void GameListeners::stop() {
    stopping = true;
    // The destructor calls stop() again, so threads already joined are passed over.
    for (std::thread& thread : threads) {
        if (thread.joinable())
            thread.join();
    }
}

std::vector<const std::vector<Arrival>*> GameListeners::arrivals() const {
    std::vector<const std::vector<Arrival>*> out;
    for (const auto& connection : connections)
        out.push_back(&connection->arrivals);
    return out;
}

void GameListeners::run(int epoll) {
    epoll_event events[256];
    while (!stopping.load()) {
        // The 20 ms timeout lets the loop see the stop flag even when no message arrives.
        const int ready = ::epoll_wait(epoll, events, 256, 20);
        for (int i = 0; i < ready; ++i)
            read(*static_cast<Connection*>(events[i].data.ptr));
    }
}

void GameListeners::read(Connection& connection) {
    char buffer[16 * 1024];
    for (;;) {
        long n = 0;
        bool again = false;
        if (connection.ssl != nullptr) {
            n = SSL_read(connection.ssl, buffer, sizeof buffer);
            const int failure = n > 0 ? SSL_ERROR_NONE : SSL_get_error(connection.ssl, static_cast<int>(n));
            again = failure == SSL_ERROR_WANT_READ || failure == SSL_ERROR_WANT_WRITE;
            if (n <= 0)
                n = again ? -1 : 0;
        } else {
            n = ::recv(connection.fd, buffer, sizeof buffer, 0);
            again = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        }
        if (n == 0 || (n < 0 && !again)) {
            for (int epoll : epolls)
                ::epoll_ctl(epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
            ++closed;
            return;
        }
        if (n < 0)
            return;
        const std::int64_t at = nowNs();
        (void)connection.framer.feed(buffer, static_cast<std::size_t>(n), [&](std::string text) {
            if (!connection.confirmed && text.find("channel=\"table-") != std::string::npos &&
                text.find("status=\"success\"") != std::string::npos) {
                connection.confirmed = true;
                ++subscribed;
            }
            if (connection.first) {
                const std::lock_guard lock(firstMutex);
                firstQueue.push_back({text, at});
                firstReady.notify_one();
            }
            connection.arrivals.push_back({std::move(text), at});
        });
    }
}

}  // namespace roulette::bench
