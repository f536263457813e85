#pragma once

#include <QString>

class QHostAddress;

namespace roulette::studio {

// Where a connection comes from, as the game server's limits count it: the host, and the
// network prefix the host shares with its neighbours (an IPv4 /24, an IPv6 /56, which one
// subscriber or one hosting customer usually holds whole). An IPv4-mapped IPv6 address
// counts as the IPv4 address it carries.
struct SourceAddress {
    QString host;
    QString prefix;

    [[nodiscard]] static SourceAddress of(const QHostAddress& address);
};

}  // namespace roulette::studio
