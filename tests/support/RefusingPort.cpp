/*
 * Reserves a loopback port by binding a socket that never listens, and keeps the descriptor open
 * until destruction.
 */
#include "support/RefusingPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace roulette::test {

RefusingPort::RefusingPort() : descriptor(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (descriptor < 0) {
        throw std::runtime_error("no socket for a refusing port");
    }
    // No SO_REUSEADDR: a listener elsewhere then cannot bind the same port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname then reads back which, in network byte
    // order.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // A constructor that throws gets no destructor call, so the descriptor is closed by hand on
    // this path.
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(descriptor);
        throw std::runtime_error("no port on 127.0.0.1 to hold");
    }
    number = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
    ::close(descriptor);
}

}  // namespace roulette::test
