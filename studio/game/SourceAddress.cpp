#include "game/SourceAddress.h"

#include <QHostAddress>

namespace roulette::studio {

SourceAddress SourceAddress::of(const QHostAddress& address) {
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);  // also the address an IPv4-mapped one carries
    if (isIPv4) {
        return {QHostAddress(ipv4).toString(),
                QStringLiteral("%1.%2.%3.0/24").arg(ipv4 >> 24).arg((ipv4 >> 16) & 0xff).arg((ipv4 >> 8) & 0xff)};
    }
    // Without its scope: the same host whichever interface it came in on.
    Q_IPV6ADDR bytes = address.toIPv6Address();
    const QString host = QHostAddress(bytes).toString();
    for (int i = 7; i < 16; ++i)
        bytes[i] = 0;
    return {host, QHostAddress(bytes).toString() + QStringLiteral("/56")};
}

}  // namespace roulette::studio
