#pragma once

#include <QtGlobal>

namespace roulette::studio {

// Who listens on a TCP port of this machine, from /proc/net/tcp and /proc/net/tcp6 and the
// file descriptors of a process: so that the camera never publishes to a stranger that took the
// RTMP server's port while the server was down.
class PortOwnership {
public:
    // True when something listens for connections to 127.0.0.1 `port` and every socket that
    // does (on 127.0.0.1, 0.0.0.0, :: or ::ffff:127.0.0.1) is one of process `pid`'s own.
    [[nodiscard]] static bool ownedBy(qint64 pid, quint16 port);
};

}  // namespace roulette::studio
