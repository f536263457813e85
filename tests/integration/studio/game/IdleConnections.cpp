/*
 * Opens a batch of non-blocking loopback sockets up front and judges each one's state by polling
 * it, without sending or consuming a byte. With reconnecting on, a background thread sweeps the
 * same list and replaces closed sockets in place, so the list keeps its length. The mutex covers
 * the list once that thread runs; construction and destruction touch it only while the thread is
 * not running.
 */
#include "integration/studio/game/IdleConnections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace roulette::test::gameserver {

namespace {

// Whether the server has closed the connection (an end of stream, a reset or an error).
bool closedByServer(int descriptor) {
    // The zero timeout makes this a snapshot: a handshake still pending reports no event and
    // counts as not closed.
    pollfd event{descriptor, POLLIN | POLLRDHUP, 0};
    if (::poll(&event, 1, 0) <= 0)
        return false;
    char byte = 0;
    // Peeking leaves unread data queued, so a server that has sent something still counts as open;
    // a return of 0 is end of stream.
    return (event.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0 ||
           ::recv(descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

}  // namespace

IdleConnections::IdleConnections(std::uint16_t serverPort, int count, std::function<std::string(int)> source,
                                 bool reconnecting)
    : port(serverPort), sourceOf(std::move(source)) {
    for (int i = 0; i < count; ++i)
        descriptors.push_back(connectNext());
    if (reconnecting)
        reconnector = std::thread([this] { reconnectClosed(); });
}

IdleConnections::~IdleConnections() {
    // The flag must be set before the join, or the loop would never end.
    stopping = true;
    if (reconnector.joinable())
        reconnector.join();
    for (int descriptor : descriptors) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

int IdleConnections::openCount() {
    const std::lock_guard lock(mutex);
    int open = 0;
    for (int descriptor : descriptors)
        open += descriptor >= 0 && !closedByServer(descriptor) ? 1 : 0;
    return open;
}

// Source numbers start at 0 and are not reused: with a count of 3, the first replacement asks for
// source 3.
int IdleConnections::connectNext() {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, sourceOf(made++).c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On loopback the handshake completes at once while the server's queue has room; with
    // the queue full the connection is refused or stays half-open, as for any client.
    (void)::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    (void)::connect(descriptor, reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
    return descriptor;
}

void IdleConnections::reconnectClosed() {
    while (!stopping) {
        {
            const std::lock_guard lock(mutex);
            for (int& descriptor : descriptors) {
                if (descriptor >= 0 && closedByServer(descriptor)) {
                    ::close(descriptor);
                    descriptor = connectNext();
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace roulette::test::gameserver
