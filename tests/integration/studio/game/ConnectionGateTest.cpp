// Who gets a place on the game channel, decided without sockets.

#include "game/ConnectionGate.h"
#include "game/SourceAddress.h"

#include <QHostAddress>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette::test::gameserver {
namespace {

using roulette::studio::ConnectionGate;
using roulette::studio::SourceAddress;
using Stage = ConnectionGate::Stage;

// QHostAddress parses the text at run time, so the tables below can hold IPv4, IPv6 and
// IPv4-mapped addresses as plain strings. A mistyped one gives a null address, not a compile
// error.
SourceAddress from(const char* address) {
    return SourceAddress::of(QHostAddress(QString::fromLatin1(address)));
}

// The expected host and prefix are compared as text, so they must be spelled exactly as the code
// under test writes them, with the prefix length included.
struct AddressCase {
    const char* address;
    const char* host;
    const char* prefix;
};

class StudioSourceAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(StudioSourceAddress, HostAndPrefixAreCountedAsOneSubscriberHoldsThem) {
    const SourceAddress source = from(GetParam().address);
    EXPECT_EQ(source.host.toStdString(), GetParam().host);
    EXPECT_EQ(source.prefix.toStdString(), GetParam().prefix);
}

// IPv4 is grouped by /24 and IPv6 by /56, which keeps the first three groups and the high byte of
// the fourth: ab12 and abff both fall in ab00, while ac00 starts the next prefix.
INSTANTIATE_TEST_SUITE_P(
    Addresses, StudioSourceAddress,
    testing::Values(AddressCase{"192.0.2.77", "192.0.2.77", "192.0.2.0/24"},
                    AddressCase{"127.5.6.7", "127.5.6.7", "127.5.6.0/24"},
                    // An IPv4-mapped IPv6 address is the IPv4 host it carries.
                    AddressCase{"::ffff:192.0.2.77", "192.0.2.77", "192.0.2.0/24"},
                    AddressCase{"2001:db8:0:ab12:1::5", "2001:db8:0:ab12:1::5", "2001:db8:0:ab00::/56"},
                    AddressCase{"2001:db8:0:abff::9", "2001:db8:0:abff::9", "2001:db8:0:ab00::/56"},
                    AddressCase{"2001:db8:0:ac00::1", "2001:db8:0:ac00::1", "2001:db8:0:ac00::/56"},
                    AddressCase{"::1", "::1", "::/56"}));

// Connections already in place, in the order they came, and where a newcomer comes from.
struct Existing {
    const char* address;
    // Set after the connection is admitted.
    Stage stage;
};
struct AdmissionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    ConnectionGate::Limits limits;
    // These must fit within the limits without pushing each other out, or the index in pushedOut
    // would no longer name a connection that is still there.
    std::vector<Existing> existing;
    const char* newcomer;
    int pushedOut;  // index into `existing`; -1 none pushed out; -2 refused
};

// Both markers are negative so that neither can be taken for an index.
constexpr int kNone = -1;
constexpr int kRefused = -2;

// The last value is the time a connection has to reach the table. These cases never ask for
// overdue connections, so it plays no part in them.
ConnectionGate::Limits limits(int total, int unsubscribed, int perHost, int perPrefix) {
    return {total, unsubscribed, perHost, perPrefix, 5000};
}

// A row brings the limit it tries within reach and leaves the others slack, except the last, which
// fills all four. In FullShareOfUnsubscribedPushesOutTheOldest the share is 2 and the player on
// the table does not count towards it, so indexes 0 and 2 fill it and the older, 0, goes.
const AdmissionCase kAdmissions[] = {
    {"RoomForEveryone", limits(10, 10, 10, 10), {{"10.0.0.1", Stage::Connected}}, "10.0.0.1", kNone},
    {"CrowdedHostPushesOutItsOwnOldest",
     limits(10, 10, 2, 10),
     {{"10.0.1.1", Stage::Connected}, {"10.0.0.1", Stage::Connected}, {"10.0.0.1", Stage::Connected}},
     "10.0.0.1",
     1},
    {"CrowdedHostOfPlayersRefuses",
     limits(10, 10, 2, 10),
     {{"10.0.0.1", Stage::OnTable}, {"10.0.0.1", Stage::OnTable}},
     "10.0.0.1",
     kRefused},
    {"ConfirmedSessionOutlastsNewerIdleConnection",
     limits(10, 10, 2, 10),
     {{"10.0.0.1", Stage::SessionConfirmed}, {"10.0.0.1", Stage::Connected}},
     "10.0.0.1",
     1},
    {"CrowdedPrefixPushesOutItsOwnOldest",
     limits(10, 10, 10, 2),
     {{"10.0.0.5", Stage::Connected}, {"10.0.9.1", Stage::Connected}, {"10.0.0.6", Stage::Connected}},
     "10.0.0.7",
     0},
    {"MappedAddressCountsInItsIPv4Prefix",
     limits(10, 10, 10, 1),
     {{"10.0.9.1", Stage::Connected}, {"10.0.0.5", Stage::Connected}},
     "::ffff:10.0.0.200",
     1},
    {"CrowdedIPv6PrefixPushesOutItsOwnOldest",
     limits(10, 10, 10, 2),
     {{"2001:db8:0:ab01::1", Stage::Connected},
      {"2001:db8:0:ac01::1", Stage::Connected},
      {"2001:db8:0:ab02::1", Stage::Connected}},
     "2001:db8:0:abff::9",
     0},
    {"FullShareOfUnsubscribedPushesOutTheOldest",
     limits(10, 2, 10, 10),
     {{"10.1.0.1", Stage::Connected}, {"10.2.0.1", Stage::OnTable}, {"10.3.0.1", Stage::Connected}},
     "10.4.0.1",
     0},
    {"FullShareKeepsConfirmedSessionsLongest",
     limits(10, 2, 10, 10),
     {{"10.1.0.1", Stage::SessionConfirmed}, {"10.3.0.1", Stage::Connected}},
     "10.4.0.1",
     1},
    {"FullTablePushesOutWhoIsNotOnIt",
     limits(3, 3, 10, 10),
     {{"10.1.0.1", Stage::OnTable}, {"10.2.0.1", Stage::SessionConfirmed}, {"10.3.0.1", Stage::OnTable}},
     "10.4.0.1",
     1},
    {"FullTableOfPlayersRefuses",
     limits(3, 3, 10, 10),
     {{"10.1.0.1", Stage::OnTable}, {"10.2.0.1", Stage::OnTable}, {"10.3.0.1", Stage::OnTable}},
     "10.4.0.1",
     kRefused},
    // Making room on the host frees the prefix and the share as well: one goes, not three.
    {"OneConnectionPushedOutMakesRoomUnderEveryLimit",
     limits(2, 2, 2, 2),
     {{"10.0.0.1", Stage::Connected}, {"10.0.0.1", Stage::Connected}},
     "10.0.0.1",
     0},
};

class StudioConnectionGate : public testing::TestWithParam<AdmissionCase> {};

TEST_P(StudioConnectionGate, NewcomerIsAdmittedPushingOutAtMostOneOrRefused) {
    const AdmissionCase& c = GetParam();
    ConnectionGate gate(c.limits);
    for (std::size_t i = 0; i < c.existing.size(); ++i) {
        // The index is both key and arrival time, so a lower index is an older connection and a
        // pushed-out key can be compared with pushedOut directly.
        ASSERT_TRUE(gate.admit(i, from(c.existing[i].address), static_cast<std::int64_t>(i)).admitted);
        gate.setStage(i, c.existing[i].stage);
    }
    const int before = gate.connectionCount();
    // Key 100 clashes with no index, and time 50 is later than every arrival above.
    const ConnectionGate::Admission admission = gate.admit(100, from(c.newcomer), 50);
    // A refusal must leave the gate as it was: nobody loses a place for a newcomer who gets none.
    if (c.pushedOut == kRefused) {
        EXPECT_FALSE(admission.admitted);
        EXPECT_TRUE(admission.pushedOut.empty());
        EXPECT_EQ(gate.connectionCount(), before);
        return;
    }
    EXPECT_TRUE(admission.admitted);
    const std::vector<ConnectionGate::Key> expected =
        c.pushedOut == kNone ? std::vector<ConnectionGate::Key>{}
                             : std::vector<ConnectionGate::Key>{static_cast<ConnectionGate::Key>(c.pushedOut)};
    EXPECT_EQ(admission.pushedOut, expected);
    // The pushed-out connection has already left the count when admit returns, with no call to
    // forget: 3 in place, one out and one in stays 3.
    EXPECT_EQ(gate.connectionCount(), before + 1 - static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Limits, StudioConnectionGate, testing::ValuesIn(kAdmissions),
                         [](const testing::TestParamInfo<AdmissionCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(StudioConnectionGateFlood, StrangerReconnectingFromEverywhereNeverPushesOutAPlayerWhoNamedItself) {
    // Each stranger below has a host and prefix of its own, so only the share of 250 unsubscribed
    // connections is ever reached.
    ConnectionGate gate(limits(1000, 250, 50, 200));
    ConnectionGate::Key next = 0;
    const auto strangerFrom = [](ConnectionGate::Key n) {
        return SourceAddress{QStringLiteral("h%1").arg(n), QStringLiteral("p%1").arg(n)};
    };
    for (; next < 250; ++next)
        ASSERT_TRUE(gate.admit(next, strangerFrom(next), 0).admitted);
    // Far above the strangers' keys, which end at 2749.
    const ConnectionGate::Key player = 1'000'000;
    ASSERT_TRUE(gate.admit(player, from("192.0.2.1"), 1).admitted);
    // This must come before the flood. Merely connected, the player would be the oldest once the
    // 249 strangers left from time 0 had gone, and would be next to go.
    gate.setStage(player, Stage::SessionConfirmed);
    // Ten times the share of new connections while the player's table subscribe is under way.
    for (int i = 0; i < 2500; ++i, ++next) {
        const ConnectionGate::Admission admission = gate.admit(next, strangerFrom(next), 2);
        ASSERT_TRUE(admission.admitted);
        // The share is full at each step, so one goes for each that comes. The check must stop the
        // test here, because front() on an empty vector is undefined.
        ASSERT_EQ(admission.pushedOut.size(), 1u);
        ASSERT_NE(admission.pushedOut.front(), player);
    }
    // The player and 249 strangers; taking a place on the table then removes the player from this
    // count.
    EXPECT_EQ(gate.unsubscribedCount(), 250);
    gate.setStage(player, Stage::OnTable);
    EXPECT_EQ(gate.unsubscribedCount(), 249);
}

TEST(StudioConnectionGateDeadline, ConnectionsNotOnTheTableInTimeAreOverdueOnce) {
    // With 1000 allowed from arrival, the four connections below would fall due at 1000, 1300,
    // 1600 and 1700.
    ConnectionGate gate(ConnectionGate::Limits{10, 10, 10, 10, 1000});
    ASSERT_TRUE(gate.admit(1, from("10.0.0.1"), 0).admitted);
    ASSERT_TRUE(gate.admit(2, from("10.0.0.2"), 300).admitted);
    ASSERT_TRUE(gate.admit(3, from("10.0.0.3"), 600).admitted);
    ASSERT_TRUE(gate.admit(4, from("10.0.0.4"), 700).admitted);
    gate.setStage(2, Stage::OnTable);
    gate.setStage(3, Stage::SessionConfirmed);  // a confirmed session alone is not the table
    // A forgotten connection takes its deadline with it, so 1700 never comes up.
    gate.forget(4);

    EXPECT_EQ(gate.nextDeadline(), 1000);
    // The deadline itself counts as overdue: nothing at 999, key 1 at 1000.
    EXPECT_TRUE(gate.takeOverdue(999).empty());
    EXPECT_EQ(gate.takeOverdue(1000), std::vector<ConnectionGate::Key>{1});
    EXPECT_EQ(gate.nextDeadline(), 1600);
    // Key 1 was handed out by the earlier call and is not reported again, however late the time.
    EXPECT_EQ(gate.takeOverdue(5000), std::vector<ConnectionGate::Key>{3});
    // Taking overdue connections also removes them from the gate, so only key 2 is left.
    EXPECT_EQ(gate.connectionCount(), 1);

    // A player taken off the table is not timed again; it only makes room when room is needed.
    gate.setStage(2, Stage::Connected);
    // Key 2 arrived at 300, so its first deadline of 1300 is long past; going back to Connected
    // must not revive it.
    EXPECT_FALSE(gate.nextDeadline().has_value());
    EXPECT_TRUE(gate.takeOverdue(1'000'000).empty());
    EXPECT_EQ(gate.unsubscribedCount(), 1);
}

}  // namespace
}  // namespace roulette::test::gameserver
