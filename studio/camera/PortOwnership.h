#pragma once

#include <QtGlobal>

namespace roulette::studio {

// Who listens on a TCP port of this machine, from /proc/net/tcp and /proc/net/tcp6 and the
// file descriptors of a process: so that the camera never publishes to a stranger that took the
// RTMP server's port while the server was down.
class PortOwnership {
public:
    // True when something listens on `port` (any local address, IPv4 or IPv6) and every
    // listening socket on it is one of process `pid`'s own.
    [[nodiscard]] static bool ownedBy(qint64 pid, quint16 port);
};

}  // namespace roulette::studio
