#include "SourceAddressRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace roulette::test {

namespace {

sockaddr_in loopback(const char* address, std::uint16_t port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &at.sin_addr);
    return at;
}

// Moves what `from` has to `to`; false once `from` ended or either failed.
bool pass(int from, int to) {
    std::array<char, 16384> buffer{};
    const ssize_t got = ::recv(from, buffer.data(), buffer.size(), 0);
    if (got <= 0)
        return false;
    // send may take only part: of 16384 bytes with 10000 taken, the next round sends 6384 from
    // offset 10000.
    for (ssize_t sent = 0; sent < got;) {
        // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE and by default end the
        // whole test process.
        const ssize_t put = ::send(to, buffer.data() + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += put;
    }
    return true;
}

}  // namespace

SourceAddressRelay::SourceAddressRelay(std::uint16_t port, std::string address)
    : serverPort(port), source(std::move(address)) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port; getsockname then writes the real one back into
    // `at`.
    sockaddr_in at = loopback("127.0.0.1", 0);
    socklen_t length = sizeof at;
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        // No destructor runs after a throwing constructor, so the socket is closed here.
        if (listener >= 0)
            ::close(listener);
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    }
    listeningPort = ntohs(at.sin_port);
    // Started last, since relay() reads the listener.
    worker = std::thread([this] { relay(); });
}

SourceAddressRelay::~SourceAddressRelay() {
    stopping = true;
    // Joined before the listener closes, so the thread never polls a closed descriptor.
    worker.join();
    ::close(listener);
}

int SourceAddressRelay::connectToServer() const {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in local = loopback(source.c_str(), 0);
    const sockaddr_in remote = loopback("127.0.0.1", serverPort);
    // Binding before connecting fixes the source address.
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(descriptor, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

void SourceAddressRelay::relay() {
    std::vector<std::pair<int, int>> links;  // client, server
    while (!stopping) {
        // Slot 0 is the listener and link i has slots 1 + 2i and 2 + 2i, so link 1 has 3 and 4.
        std::vector<pollfd> events{{listener, POLLIN, 0}};
        for (const auto& [client, server] : links) {
            events.push_back({client, POLLIN, 0});
            events.push_back({server, POLLIN, 0});
        }
        // The 50 ms timeout bounds how long an idle loop takes to notice stopping.
        if (::poll(events.data(), events.size(), 50) <= 0)
            continue;
        std::vector<std::pair<int, int>> kept;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const auto [client, server] = links[i];
            // Hang-ups and errors count too: recv in pass() then reports them, and the end of
            // either side drops both.
            const bool fine = ((events[1 + 2 * i].revents == 0) || pass(client, server)) &&
                              ((events[2 + 2 * i].revents == 0) || pass(server, client));
            if (fine) {
                kept.push_back(links[i]);
            } else {
                ::close(client);
                ::close(server);
            }
        }
        links = std::move(kept);
        // New links join after the loop above, as they have no slots in this round's events.
        if ((events[0].revents & POLLIN) != 0) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? connectToServer() : -1;
            if (server >= 0)
                links.emplace_back(client, server);
            else if (client >= 0)
                ::close(client);
        }
    }
    for (const auto& [client, server] : links) {
        ::close(client);
        ::close(server);
    }
}

}  // namespace roulette::test
