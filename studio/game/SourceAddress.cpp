#include "game/SourceAddress.h"

#include <QHostAddress>

#include "security/AddressPrefix.h"

namespace roulette::studio {

SourceAddress SourceAddress::of(const QHostAddress& address) {
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);  // also the address an IPv4-mapped one carries
    // Without its scope: the same host whichever interface it came in on.
    const QString host = isIPv4 ? QHostAddress(ipv4).toString() : QHostAddress(address.toIPv6Address()).toString();
    return {host, AddressPrefix::of(address)};
}

}  // namespace roulette::studio
