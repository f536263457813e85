#include "platform/qt/QtXmlSocket.h"

#include "support/LoopbackTcpPeer.h"
#include "support/RefusingPort.h"
#include "support/TestCa.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace roulette {
namespace {

using namespace std::string_literals;
using test::LoopbackTcpPeer;
using test::waitUntil;

// Every notification of the socket as one line: "connect", "data:<text>", "close",
// "ioerror", "security".
class QtXmlSocketTest : public ::testing::Test {
protected:
    QtXmlSocketTest() { listen(*socket); }

    // Kept apart from the constructor because some tests replace the socket, and a new one has no
    // callbacks until this is called.
    void listen(XmlSocket& target) {
        target.onConnect = [this] { events.push_back("connect"); };
        target.onData = [this](const std::string& text) { events.push_back("data:" + text); };
        target.onClose = [this] { events.push_back("close"); };
        target.onIoError = [this](const std::string&) { events.push_back("ioerror"); };
        target.onSecurityError = [this](const std::string&) { events.push_back("security"); };
    }

    void connectToPeer() {
        socket->connect("127.0.0.1", peer.port());
        // Both ends must be up: the client can be connected before the peer has accepted, and the
        // tests go on to send from the peer or close its side.
        ASSERT_TRUE(waitUntil([this] { return socket->connected() && peer.clientConnected(); }));
        ASSERT_EQ(events, std::vector<std::string>{"connect"});
        // Tests start from an empty list, so their expectations leave out the "connect" of this
        // setup.
        events.clear();
    }

    // Returns once at least `count` events are there. It does not rule out more, so callers
    // compare the list afterwards.
    bool waitForEvents(std::size_t count) {
        return waitUntil([this, count] { return events.size() >= count; });
    }

    // Everything the earlier connection reported: connects again (on a new socket when the
    // old one is gone) and takes the events before the new connection's "connect". That
    // connect is reported after every notification the earlier connection had queued.
    std::vector<std::string> eventsBeforeReconnecting() {
        if (!socket) {
            socket = std::make_unique<QtXmlSocket>();
            listen(*socket);
        }
        // Counted before connecting, so that the wait below needs a connection the peer has newly
        // accepted and not the earlier one.
        const int connections = peer.connections();
        socket->connect("127.0.0.1", peer.port());
        const bool reconnected = waitUntil([this, connections] {
            return peer.connections() > connections && !events.empty() && events.back() == "connect";
        });
        EXPECT_TRUE(reconnected) << "no new connection";
        std::vector<std::string> before = events;
        if (reconnected) {
            // Drops the new connection's own "connect". If the reconnect failed, the list is
            // returned whole, to show in the failure what did arrive.
            before.pop_back();
        }
        return before;
    }

    LoopbackTcpPeer peer;
    std::unique_ptr<QtXmlSocket> socket = std::make_unique<QtXmlSocket>();
    std::vector<std::string> events;
};

TEST_F(QtXmlSocketTest, ConnectIsReportedOnALaterTurn) {
    socket->connect("127.0.0.1", peer.port());
    // Even on loopback, connect() returns before the connection is up and calls nothing back
    // itself.
    EXPECT_FALSE(socket->connected());
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, std::vector<std::string>{"connect"});
    EXPECT_TRUE(socket->connected());
}

// One way of cutting a byte stream into separate writes, with the events it must produce. The name
// becomes part of the test's name, so it has to be unique and free of spaces.
struct FramingCase {
    const char* name;
    std::vector<std::string> segments;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup and prints the name in place of the object's raw bytes.
void PrintTo(const FramingCase& framing, std::ostream* out) {
    *out << framing.name;
}

class QtXmlSocketFramingTest : public QtXmlSocketTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(QtXmlSocketFramingTest, EachZeroEndedMessageArrivesWholeAsOneDataEvent) {
    connectToPeer();
    // A last message after the case's segments: once it arrived, so did all before it.
    std::vector<std::string> segments = GetParam().segments;
    // The s suffix makes a std::string of the literal's full length. As a plain C string it would
    // stop at the zero byte, and the message would never be ended.
    segments.push_back("<marker/>\0"s);
    peer.sendSegments(segments);
    ASSERT_TRUE(waitUntil([this] { return !events.empty() && events.back() == "data:<marker/>"; }));
    events.pop_back();
    EXPECT_EQ(events, GetParam().expected);
}

// In the third case "<b" must wait in the socket until "/>" and the zero byte arrive, then come
// out as "<b/>". In the fourth, C3 and A9 are the two bytes of one UTF-8 character, so text may
// only be decoded once the message is whole. A lone zero byte is a message too, with empty text.
INSTANTIATE_TEST_SUITE_P(
    Segments, QtXmlSocketFramingTest,
    ::testing::Values(
        FramingCase{"TwoMessagesInOneBurst",
                    {"<timer t=\"20\"/>\0<game id=\"7\"/>\0"s},
                    {"data:<timer t=\"20\"/>", "data:<game id=\"7\"/>"}},
        FramingCase{"OneMessageOverThreeSegments",
                    {"<gameresult ", "number=\"17\"/>", "\0"s},
                    {"data:<gameresult number=\"17\"/>"}},
        FramingCase{"MessageAndTheStartOfTheNext", {"<a/>\0<b"s, "/>\0"s}, {"data:<a/>", "data:<b/>"}},
        FramingCase{"MultiByteCharacterSplitAcrossSegments", {"<t>\xC3"s, "\xA9</t>\0"s}, {"data:<t>\xC3\xA9</t>"}},
        FramingCase{"EmptyMessage", {"\0<a/>\0"s}, {"data:", "data:<a/>"}}),
    [](const ::testing::TestParamInfo<FramingCase>& param) { return std::string(param.param.name); });

TEST_F(QtXmlSocketTest, PeerCloseIsReportedAfterTheMessagesBeforeIt) {
    connectToPeer();
    // "<unfinished" never gets its zero byte, so it is dropped and not delivered as a cut-off
    // message when the peer closes.
    peer.send("<last/>\0<unfinished"s);
    peer.closeClient();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_FALSE(socket->connected());
    EXPECT_EQ(eventsBeforeReconnecting(), (std::vector<std::string>{"data:<last/>", "close"}));
}

// Whatever the transport calls it, a reset must end in onClose, which starts the reconnects.
TEST_F(QtXmlSocketTest, ResetByThePeerEndsInOnClose) {
    connectToPeer();
    peer.resetClient();
    // The test waits for the final "close" and not for a number of events, because an "ioerror"
    // may or may not come before it.
    ASSERT_TRUE(waitUntil([this] { return !events.empty() && events.back() == "close"; }));
    EXPECT_FALSE(socket->connected());
    const std::vector<std::string> reported = eventsBeforeReconnecting();
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), "close");
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "close"), 1);
}

// The timer the kernel runs on the established IPv4 connection to `remotePort`, from
// /proc/net/tcp: its kind ("tr": 2 is keep-alive) and how long until it fires.
struct KernelTimer {
    int kind = 0;
    double secondsLeft = 0;
};

// Returns the timer of the first matching row, or nothing if no established connection has that
// remote port.
std::optional<KernelTimer> kernelTimerOfConnectionTo(std::uint16_t remotePort) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer;
        fields >> slot >> local >> remote >> state >> queues >> timer;
        // State 01 is an established connection, and addresses are written as hex address:port, so
        // 1F90 stands for port 8080. On loopback the table holds both ends, but the peer's row has
        // this port as its local one, so only the client's row matches.
        if (state != "01" || std::stoul(remote.substr(remote.find(':') + 1), nullptr, 16) != remotePort) {
            continue;
        }
        const auto colon = timer.find(':');
        // The column is kind:ticks, both in hex. "02:000002BC" is kind 2 with 700 ticks left,
        // which at 100 ticks a second makes 7 seconds.
        return KernelTimer{std::stoi(timer.substr(0, colon), nullptr, 16),
                           static_cast<double>(std::stoul(timer.substr(colon + 1), nullptr, 16)) /
                               static_cast<double>(sysconf(_SC_CLK_TCK))};
    }
    return std::nullopt;
}

// A peer that goes silent without closing is only found by probing it: an idle established
// connection carries the keep-alive timer with the idle time asked for, so a dead peer ends
// in onIoError and onClose, and the reconnect cycle, instead of an open socket for ever.
TEST_F(QtXmlSocketTest, IdleConnectionProbesThePeerAfterTheKeepAliveIdleTime) {
    ASSERT_TRUE(std::ifstream("/proc/net/tcp")) << "no /proc/net/tcp to read the kernel's timers from";
    socket = std::make_unique<QtXmlSocket>(XmlSocketSecurity{}, TcpKeepAlive{.idle = std::chrono::seconds(7)});
    listen(*socket);
    connectToPeer();

    std::optional<KernelTimer> timer;
    ASSERT_TRUE(waitUntil([&] {
        timer = kernelTimerOfConnectionTo(peer.port());
        return timer.has_value();
    }));
    EXPECT_EQ(timer->kind, 2);
    EXPECT_GT(timer->secondsLeft, 5);
    EXPECT_LE(timer->secondsLeft, 7);
}

TEST_F(QtXmlSocketTest, RefusedConnectIsAnIoErrorAndNeverAClose) {
    const test::RefusingPort closed;
    socket->connect("127.0.0.1", closed.port());
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_FALSE(socket->connected());
    // Reconnecting gives a late "close" the chance to show up; the refused attempt must have left
    // just the one error.
    EXPECT_EQ(eventsBeforeReconnecting(), std::vector<std::string>{"ioerror"});
}

TEST_F(QtXmlSocketTest, EndlessMessageIsAnIoErrorThenTheConnectionClosesWithOnClose) {
    connectToPeer();
    // The long message goes 16 bytes over the limit and has no zero byte, so the socket has to
    // give up on the length alone. The complete message before it must still be delivered.
    peer.send("<ok/>\0"s + std::string(XmlSocket::kMaxMessageBytes + 16, 'x'));
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(events, (std::vector<std::string>{"data:<ok/>", "ioerror", "close"}));
    EXPECT_FALSE(socket->connected());
    EXPECT_TRUE(waitUntil([this] { return !peer.clientConnected(); }));
}

TEST_F(QtXmlSocketTest, MessageOfExactlyTheLimitIsAccepted) {
    connectToPeer();
    // The limit counts the text without its zero byte.
    const std::string largest(XmlSocket::kMaxMessageBytes, 'y');
    peer.send(largest + "\0"s);
    ASSERT_TRUE(waitForEvents(1));
    ASSERT_EQ(events.size(), 1u);
    // The 5 is the length of the "data:" prefix that the fixture adds.
    EXPECT_EQ(events[0].size(), largest.size() + 5);
    EXPECT_TRUE(socket->connected());
}

TEST_F(QtXmlSocketTest, SendWritesTheMessageAndItsZeroByte) {
    connectToPeer();
    socket->send("<subscribe table=\"1\"/>");
    socket->send("<ping/>");
    const std::string expected = "<subscribe table=\"1\"/>\0<ping/>\0"s;
    EXPECT_TRUE(waitUntil([&] { return peer.received().size() >= expected.size(); }));
    EXPECT_EQ(peer.received(), expected);
}

TEST_F(QtXmlSocketTest, MessageHoldingAZeroByteIsNotSent) {
    connectToPeer();
    // On the wire the inner zero byte would turn this into two messages, so the whole message is
    // dropped and not cut at the zero. The next send shows that the connection stays usable.
    socket->send("<a/>\0<injected/>"s);
    socket->send("<b/>");
    // Anything written before <b/> arrives before it.
    EXPECT_TRUE(waitUntil([&] { return peer.received().ends_with("<b/>\0"s); }));
    EXPECT_EQ(peer.received(), "<b/>\0"s);
}

TEST_F(QtXmlSocketTest, SendWhileNotConnectedIsIgnored) {
    // Messages sent before the connection is up are dropped, not queued, so neither this one nor
    // the one sent while connecting may turn up later.
    socket->send("<lost/>");
    socket->connect("127.0.0.1", peer.port());
    socket->send("<early/>");  // the connection is not up yet
    ASSERT_TRUE(waitForEvents(1));
    socket->send("<kept/>");
    // Anything written before <kept/> arrives before it.
    EXPECT_TRUE(waitUntil([&] { return peer.received().ends_with("<kept/>\0"s); }));
    EXPECT_EQ(peer.received(), "<kept/>\0"s);
}

TEST_F(QtXmlSocketTest, CloseEndsTheConnectionWithoutOnClose) {
    connectToPeer();
    socket->close();
    // connected() turns false within close() itself, before the peer has noticed. onClose stays
    // silent because the receiver ended the connection itself.
    EXPECT_FALSE(socket->connected());
    EXPECT_TRUE(waitUntil([this] { return !peer.clientConnected(); }));
    EXPECT_TRUE(eventsBeforeReconnecting().empty());
}

TEST_F(QtXmlSocketTest, ReceiverClosingInsideOnDataGetsNoMoreMessagesOfTheBurst) {
    connectToPeer();
    // All three messages may sit in the receive buffer when the first is delivered, so the socket
    // must look again after each callback whether it is still open.
    socket->onData = [this](const std::string& text) {
        events.push_back("data:" + text);
        socket->close();
    };
    peer.send("<one/>\0<two/>\0<three/>\0"s);
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(eventsBeforeReconnecting(), std::vector<std::string>{"data:<one/>"});
}

TEST_F(QtXmlSocketTest, ReceiverMayDestroyTheSocketInsideOnData) {
    connectToPeer();
    socket->onData = [this](const std::string& text) {
        events.push_back("data:" + text);
        // This destroys the socket while it is calling this very lambda, so it comes last: the
        // captures are gone afterwards. The socket in turn must not touch its own members once the
        // callback returns.
        socket.reset();
    };
    peer.send("<one/>\0<two/>\0"s);
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_FALSE(socket);
    peer.closeClient();
    EXPECT_EQ(eventsBeforeReconnecting(), std::vector<std::string>{"data:<one/>"});
}

TEST_F(QtXmlSocketTest, ConnectingAgainDropsTheOldConnectionSilently) {
    connectToPeer();
    // No close() comes first: connect() itself must let the old connection go, without reporting a
    // "close" for it.
    socket->connect("127.0.0.1", peer.port());
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_TRUE(waitUntil([this] { return peer.connections() == 2 && peer.clientConnected(); }));
    // The message on the new connection comes after anything the old one reported.
    peer.send("<new/>\0"s);
    ASSERT_TRUE(waitUntil([this] { return !events.empty() && events.back() == "data:<new/>"; }));
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "data:<new/>"}));
}

// Over TLS the socket is up only once the handshake has finished, and messages go both ways
// encrypted with the zero-byte framing unchanged.
TEST_F(QtXmlSocketTest, OverTlsMessagesPassOnceTheServersCertificateIsVerified) {
    LoopbackTcpPeer tlsPeer(LoopbackTcpPeer::Security::Tls);
    socket = std::make_unique<QtXmlSocket>(XmlSocketSecurity{.tls = true, .caFile = test::TestCa::instance().caFile()});
    listen(*socket);
    socket->connect("127.0.0.1", tlsPeer.port());
    ASSERT_TRUE(waitUntil([&] { return socket->connected() && tlsPeer.clientConnected(); }));
    socket->send("<subscribe/>");
    tlsPeer.send("<timer>25</timer>\0<game/>\0"s);
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "data:<timer>25</timer>", "data:<game/>"}));
    EXPECT_TRUE(waitUntil([&] { return tlsPeer.received() == "<subscribe/>\0"s; }));
}

// A server that takes the connection but never answers the TLS hello (a plain one, or a
// stalled one) fails the connect as an input/output error once the handshake time is out.
TEST_F(QtXmlSocketTest, OverTlsAServerThatNeverHandshakesIsAnIoErrorAfterTheHandshakeTime) {
    socket = std::make_unique<QtXmlSocket>(XmlSocketSecurity{
        .tls = true, .caFile = test::TestCa::instance().caFile(), .handshakeTimeout = std::chrono::milliseconds(300)});
    listen(*socket);
    socket->connect("127.0.0.1", peer.port());
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events, std::vector<std::string>{"ioerror"});
    EXPECT_FALSE(socket->connected());
}

}  // namespace
}  // namespace roulette
