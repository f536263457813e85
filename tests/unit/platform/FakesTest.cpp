#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/FakeXmlSocket.h"
#include "platform/testing/TestPlatform.h"
#include "platform/testing/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

// The fakes keep the guarantees of the interfaces they stand for; tests of the client rely on it.
class FakeHttpTransportTest : public ::testing::Test {
protected:
    HttpTransport::Completion record() {
        return [this](const HttpResult& r) { bodies.push_back(r.body); };
    }

    // Declared before the transport, which takes a reference to it: members are initialised in the
    // order of their declaration.
    VirtualScheduler clock;
    FakeHttpTransport http{clock};
    Lifetime owner;
    std::vector<std::string> bodies;
};

TEST_F(FakeHttpTransportTest, AnswerArrivesOnALaterTurnExactlyOnce) {
    // The answer is scripted for the URL beforehand, so send needs no respond call to be answered.
    http.script("u", {FakeHttpTransport::ok("scripted")});
    http.send(HttpRequest{HttpMethod::Get, "u", {}}, owner.token(), record());
    EXPECT_TRUE(bodies.empty());
    clock.runPending();
    EXPECT_EQ(bodies, (std::vector<std::string>{"scripted"}));
    // Request 0 has had its answer, so a second one is refused with false and the count of bodies
    // stays at 1.
    EXPECT_FALSE(http.respond(0, FakeHttpTransport::ok("again")));
    clock.runPending();
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(FakeHttpTransportTest, CancelledRequestOrDeadOwnerGetsNoAnswer) {
    auto doomed = std::make_unique<Lifetime>();
    const auto cancelled = http.send(HttpRequest{HttpMethod::Get, "c", {}}, owner.token(), record());
    http.send(HttpRequest{HttpMethod::Get, "d", {}}, doomed->token(), record());
    // Both answers are queued before the cancellation and the owner's death, so the test covers
    // answers already on their way, not just requests still open.
    http.respond("c", FakeHttpTransport::ok("c"));
    http.respond("d", FakeHttpTransport::ok("d"));
    http.cancel(cancelled);
    doomed.reset();
    clock.advance(100);
    EXPECT_TRUE(bodies.empty());
}

TEST_F(FakeHttpTransportTest, RecordsPostFormsAndAppliesLatency) {
    http.setLatency(Milliseconds(250));
    // Echoes the encoded form as the body, which lets the last check see the posted fields. The
    // space comes back as %20.
    http.setHandler([](const HttpRequest& r) { return FakeHttpTransport::ok(encodeForm(r.form)); });
    http.send(HttpRequest{HttpMethod::Post, "login", {{"user", "a b"}}}, owner.token(), record());
    EXPECT_EQ(http.lastRequest().method, HttpMethod::Post);
    // One millisecond short of the 250 ms latency; the next step of 1 lands exactly on it.
    clock.advance(249);
    EXPECT_TRUE(bodies.empty());
    clock.advance(1);
    EXPECT_EQ(bodies, (std::vector<std::string>{"user=a%20b"}));
}

class FakeXmlSocketTest : public ::testing::Test {
protected:
    FakeXmlSocketTest() {
        socket.onConnect = [this] { events.push_back("connect"); };
        socket.onData = [this](const std::string& m) { events.push_back("data " + m); };
        socket.onClose = [this] { events.push_back("close"); };
        socket.onIoError = [this](const std::string&) { events.push_back("ioError"); };
    }

    VirtualScheduler clock;
    FakeXmlSocket socket{clock};
    std::vector<std::string> events;
};

TEST_F(FakeXmlSocketTest, ConnectDataAndPeerCloseArriveOnLaterTurnsInOrder) {
    socket.connect("127.0.0.1", 9000);
    // Text sent before the connection is accepted is discarded, not held back for later: sent() is
    // still empty after the connect has gone through.
    socket.send("dropped: not connected yet");
    // The accept, the data and the close are all queued before the clock runs, so their order
    // comes from the queue and not from separate turns.
    socket.acceptConnect();
    socket.receive("<a/>");
    socket.peerClose();
    EXPECT_TRUE(events.empty());
    clock.runPending();
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "data <a/>", "close"}));
    EXPECT_TRUE(socket.sent().empty());
    EXPECT_EQ(socket.connects().at(0).port, 9000);
}

TEST_F(FakeXmlSocketTest, RefusedConnectReportsAnErrorAndNeverClose) {
    socket.connect("127.0.0.1", 9000);
    // A connection that was never made has nothing to close, so the error is the sole event.
    socket.refuseConnect();
    clock.runPending();
    EXPECT_EQ(events, (std::vector<std::string>{"ioError"}));
    EXPECT_FALSE(socket.connected());
}

TEST_F(FakeXmlSocketTest, NotificationsQueuedBeforeCloseOrReconnectAreDropped) {
    socket.connect("h", 1);
    socket.acceptConnect();
    clock.runPending();
    socket.send("<hello/>");
    socket.receive("<stale/>");
    // Closing discards the data still queued from the first connection. The next message comes
    // during the second attempt and is dropped by the third connect, which is itself never
    // accepted, so the one "connect" is from the start.
    socket.close();
    socket.connect("h", 2);
    socket.receive("<also stale/>");
    socket.connect("h", 3);
    clock.runPending();
    EXPECT_EQ(events, (std::vector<std::string>{"connect"}));
    EXPECT_EQ(socket.sent(), (std::vector<std::string>{"<hello/>"}));
}

TEST(RecordingMessengerTest, RecordsCallsAndReportsOnALaterTurn) {
    VirtualScheduler clock;
    RecordingMessenger messenger{clock};
    std::vector<std::string> reports;
    messenger.send("channel", "method", {"a", "b"},
                   [&](bool delivered, const std::string&) { reports.push_back(delivered ? "yes" : "no"); });
    // Set after the first send but before its report is delivered. The first still reports "yes",
    // so the outcome is fixed at the time of the send.
    messenger.setOutcome(false, "nobody listening");
    messenger.send("channel", "other", {}, [&](bool delivered, const std::string& detail) {
        reports.push_back((delivered ? "yes " : "no ") + detail);
    });
    EXPECT_TRUE(reports.empty());
    clock.runPending();
    EXPECT_EQ(reports, (std::vector<std::string>{"yes", "no nobody listening"}));
    ASSERT_EQ(messenger.calls().size(), 2u);
    EXPECT_EQ(messenger.calls()[0].args, (std::vector<std::string>{"a", "b"}));
}

TEST(TestPlatformTest, KeepsTheLastSocketWhileItLives) {
    TestPlatform test;
    Platform platform = test.platform();
    EXPECT_EQ(test.lastSocket(), nullptr);
    auto first = platform.newSocket();
    auto second = platform.newSocket();
    EXPECT_EQ(test.lastSocket(), second.get());
    EXPECT_EQ(test.socketsMade(), 2u);
    // The first socket is still alive here, yet lastSocket gives null: it follows the newest
    // socket and does not fall back to an older one.
    second.reset();
    EXPECT_EQ(test.lastSocket(), nullptr);
    EXPECT_EQ(&platform.scheduler, &test.scheduler);
}

}  // namespace
}  // namespace roulette
