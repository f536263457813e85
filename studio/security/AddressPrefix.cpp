/*
 * Clears the host bits of an address and appends the prefix length; text is parsed first and then
 * takes the same path.
 */
#include "security/AddressPrefix.h"

#include <QHostAddress>

namespace roulette::studio {

QString AddressPrefix::of(const QString& address) {
    const QHostAddress host(address);
    return host.isNull() ? address : of(host);
}

QString AddressPrefix::of(const QHostAddress& host) {
    bool isIpv4 = false;
    const quint32 ipv4 = host.toIPv4Address(&isIpv4);
    if (isIpv4) {
        // For 24 bits the shift gives 256, less 1 is 0xFF, and inverted 0xFFFFFF00.
        const quint32 mask = ~((quint32{1} << (32 - kIpv4Bits)) - 1);
        return QHostAddress(ipv4 & mask).toString() + QStringLiteral("/%1").arg(kIpv4Bits);
    }
    Q_IPV6ADDR bytes = host.toIPv6Address();  // without the scope
    // 56 / 8 = 7, so bytes 7 to 15 are cleared.
    for (int i = kIpv6Bits / 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QStringLiteral("/%1").arg(kIpv6Bits);
}

}  // namespace roulette::studio
