// The game channel on the Qt platform over real loopback TLS, against a raw peer: what goes
// out on the wire, and how the channel survives a peer that misbehaves.

#include "app/FreshProcess.h"
#include "games/GameController.h"
#include "platform/EventNames.h"
#include "platform/qt/QtPlatform.h"
#include "support/EventLoopWatch.h"
#include "support/LoopbackTcpPeer.h"
#include "support/RefusingPort.h"
#include "support/TestCa.h"
#include "support/WaitUntil.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::string_literals;

class GameChannelLoopback : public ::testing::Test {
protected:
    GameChannelLoopback() {
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) { trace.push_back(line); });
        GlobalConfig::USER_ID = "u42";
        GlobalConfig::TABLE_ID = "7"s;
        GlobalConfig::GAME = "roulette";
        channel->addEventListener(events::kStartGame,
                                  [this](const EventParams& event) { started.push_back(event.argAs<int>()); });
    }

    ~GameChannelLoopback() override {
        channel.reset();
        Debug::setSink(nullptr);
    }

    [[nodiscard]] bool traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }

    FreshProcess fresh;
    LoopbackTcpPeer peer{LoopbackTcpPeer::Security::Tls};
    QTemporaryDir storage;
    QtPlatform qt{QtPlatformOptions{TestCa::instance().caFile(), storage.path().toStdString(), {}}};
    Platform platform = qt.platform();
    std::unique_ptr<GameController> channel = std::make_unique<GameController>(platform);
    std::vector<std::string> trace;
    std::vector<int> started;
};

TEST_F(GameChannelLoopback, SessionSubscribeGoesOutZeroEndedAndTheTableSubscribeFollowsTheConfirmation) {
    const std::string session = "<subscribe channel=\"session-u42\">\n  <gameType>roulette</gameType>\n</subscribe>";
    const std::string table = "<subscribe channel=\"table-7\">\n  <player id=\"u42\" vtid=\"\" />\n</subscribe>";
    channel->connectToSocket("127.0.0.1", peer.port());
    ASSERT_TRUE(waitUntil([&] { return peer.received().size() >= session.size() + 1; }));
    EXPECT_EQ(peer.received(), session + '\0');

    // The confirmation and a timer arrive in separate segments, the timer split in two.
    peer.sendSegments({"<subscribe channel=\"session-u42\" status=\"success\"/>\0"s, "<timer>2", "5</timer>\0"s});
    ASSERT_TRUE(
        waitUntil([&] { return peer.received().size() >= session.size() + table.size() + 2 && !started.empty(); }));
    EXPECT_EQ(peer.received(), session + '\0' + table + '\0');
    EXPECT_EQ(started, std::vector<int>{22});
}

// A peer that never ends its message is cut off by the socket past 1 MiB; the channel traces
// the failure and runs its reconnect cycle.
TEST_F(GameChannelLoopback, EndlessMessageClosesTheConnectionAndStartsTheReconnectCycle) {
    channel->connectToSocket("127.0.0.1", peer.port());
    // The client is through its handshake before the peer has taken the connection.
    ASSERT_TRUE(waitUntil([&] { return channel->socketOpen() && peer.clientConnected(); }));

    peer.send(std::string(XmlSocket::kMaxMessageBytes + 1024, 'x'));
    ASSERT_TRUE(waitUntil([&] { return channel->reconnecting(); }));

    EXPECT_FALSE(channel->socketOpen());
    EXPECT_TRUE(traced("[SOCKET] CONNECTION IO ERROR"));
    EXPECT_TRUE(waitUntil([&] { return !peer.clientConnected(); }));
    EXPECT_TRUE(std::none_of(trace.begin(), trace.end(),
                             [](const std::string& line) { return line.starts_with("[SOCKET] DATA: "); }));
}

// A server that stops in the middle of a message and stays quiet without closing: the event
// thread runs on, the half message raises nothing, and once the connection ends (here a
// reset; the keep-alive probes end it for a peer that is gone) the half is dropped and the
// reconnect cycle starts.
TEST_F(GameChannelLoopback, AServerSilentInTheMiddleOfAMessageHoldsNothingUp) {
    channel->connectToSocket("127.0.0.1", peer.port());
    // The client is through its handshake before the peer has taken the connection.
    ASSERT_TRUE(waitUntil([&] { return channel->socketOpen() && peer.clientConnected(); }));
    peer.send("<timer>2");
    EventLoopWatch watch;
    runEventLoopFor(std::chrono::milliseconds(1500));
    EXPECT_LT(watch.longestGap(), std::chrono::milliseconds(500)) << "the event thread was held";
    EXPECT_TRUE(channel->socketOpen());
    EXPECT_TRUE(started.empty());

    peer.resetClient();
    ASSERT_TRUE(waitUntil([&] { return channel->reconnecting(); }));
    EXPECT_FALSE(channel->socketOpen());
    EXPECT_TRUE(started.empty());
}

TEST_F(GameChannelLoopback, ServerUnreachableAtStartUpIsRetried) {
    const RefusingPort closed;
    channel->connectToSocket("127.0.0.1", closed.port());
    ASSERT_TRUE(waitUntil([&] { return traced("[SOCKET] CONNECTION IO ERROR"); }));

    EXPECT_TRUE(channel->reconnecting());
    EXPECT_EQ(channel->retryCount(), 20);
}

// The casino session goes out with the session subscribe, for the server to check, and never
// reaches the trace, also not inside the subscribe's own line.
TEST_F(GameChannelLoopback, TheSessionSubscribeCarriesTheCasinoSessionWhichTheTraceNeverShows) {
    const std::string session = "pl4y-s3ss10n-7f3a9c";
    GlobalConfig::usePlaySession(session);
    channel->connectToSocket("127.0.0.1", peer.port());
    const std::string expected = "<subscribe channel=\"session-u42\" session=\"" + session +
                                 "\">\n  <gameType>roulette</gameType>\n</subscribe>";
    ASSERT_TRUE(waitUntil([&] { return peer.received().size() >= expected.size() + 1; }));
    EXPECT_EQ(peer.received(), expected + '\0');

    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
        return line.starts_with("[SOCKET] GAME SUBSCRIBE XML : ");
    }));
    for (const std::string& line : trace) {
        EXPECT_EQ(line.find(session), std::string::npos) << line;
    }
}

// A man in the middle presenting any certificate but the server's own for this host is
// refused before a byte of the channel goes out: the subscribe (and the player's id in it)
// never reaches it, and the trace names a security error.
class GameChannelRefusedCertificate : public GameChannelLoopback,
                                      public testing::WithParamInterface<LoopbackTcpPeer::Security> {
protected:
    LoopbackTcpPeer impostor{GetParam()};
};

TEST_P(GameChannelRefusedCertificate, IsASecurityErrorAndTheChannelNeverOpens) {
    std::vector<std::string> opened;
    channel->addEventListener(events::kSocketOpen, [&](const EventParams& event) { opened.push_back(event.type); });
    channel->connectToSocket("127.0.0.1", impostor.port());
    ASSERT_TRUE(waitUntil([&] { return traced("[SOCKET] CONNECTION SECURITY ERROR"); }));
    runEventLoopFor(std::chrono::milliseconds(200));

    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(channel->socketOpen());
    EXPECT_FALSE(traced("[SOCKET] CONNECTION SUCCESSFUL"));
    EXPECT_EQ(impostor.received(), "");
}

INSTANTIATE_TEST_SUITE_P(Impostors, GameChannelRefusedCertificate,
                         testing::Values(LoopbackTcpPeer::Security::RogueTls, LoopbackTcpPeer::Security::ExpiredTls,
                                         LoopbackTcpPeer::Security::ElsewhereTls),
                         [](const testing::TestParamInfo<LoopbackTcpPeer::Security>& param) {
                             switch (param.param) {
                                 case LoopbackTcpPeer::Security::RogueTls:
                                     return std::string("SelfSigned");
                                 case LoopbackTcpPeer::Security::ExpiredTls:
                                     return std::string("Expired");
                                 case LoopbackTcpPeer::Security::ElsewhereTls:
                                     return std::string("ForAnotherHost");
                                 default:
                                     return std::string("Other");
                             }
                         });

}  // namespace
}  // namespace roulette::test
