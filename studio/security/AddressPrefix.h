#pragma once

#include <QString>

class QHostAddress;

namespace roulette::studio {

// The network a client address belongs to, as a key for limits: one host, household or
// office usually holds a whole IPv4 /24 or IPv6 /56, so a stranger who switches addresses
// inside it stays one key. An IPv4 address mapped into IPv6 counts as the IPv4 address.
class AddressPrefix {
public:
    static constexpr int kIpv4Bits = 24;
    static constexpr int kIpv6Bits = 56;

    // "a.b.c.0/24" or "x:y:z:w00::/56"; the text itself when it is no address.
    [[nodiscard]] static QString of(const QString& address);
    [[nodiscard]] static QString of(const QHostAddress& address);
};

}  // namespace roulette::studio
