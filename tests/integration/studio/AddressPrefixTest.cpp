// The network a client address counts as for the studio's limits.

#include "security/AddressPrefix.h"

#include <gtest/gtest.h>

namespace roulette::test {
namespace {

// The name becomes the test's suffix, so it must be unique and hold no spaces or punctuation.
struct PrefixCase {
    const char* name;
    const char* address;
    // Compared as text, so the shortened form and the length after the slash must match exactly.
    const char* prefix;
};

class AddressPrefixOf : public testing::TestWithParam<PrefixCase> {};

TEST_P(AddressPrefixOf, NamesTheNetwork) {
    EXPECT_EQ(studio::AddressPrefix::of(QString::fromLatin1(GetParam().address)).toStdString(), GetParam().prefix);
}

// A /56 covers three groups and the upper byte of the fourth, so bbcc becomes bb00. A mapped IPv4
// address gets its IPv4 network, a scope is dropped, and unreadable text comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Addresses, AddressPrefixOf,
                         testing::Values(PrefixCase{"Ipv4", "198.51.100.77", "198.51.100.0/24"},
                                         PrefixCase{"Loopback", "127.3.9.200", "127.3.9.0/24"},
                                         PrefixCase{"MappedIpv4", "::ffff:198.51.100.77", "198.51.100.0/24"},
                                         PrefixCase{"Ipv6", "2001:db8:aa:bbcc:1:2:3:4", "2001:db8:aa:bb00::/56"},
                                         PrefixCase{"Ipv6WithScope", "fe80::1:2%eth0", "fe80::/56"},
                                         PrefixCase{"NoAddress", "not an address", "not an address"}),
                         [](const testing::TestParamInfo<PrefixCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace roulette::test
