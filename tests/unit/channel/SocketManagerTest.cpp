/*
 * Checks the connection life cycle of SocketManager: connecting, the hook and events on success,
 * the reconnect cycle after a close or a failed first attempt, and the handling of incoming and
 * outgoing messages. The fake socket queues what the server does, and the virtual scheduler
 * delivers it when a test calls runPending(), runNext() or advance(), so a test first states the
 * server's action and then lets it run. A recording subclass and two listeners write to one
 * journal, which shows the order of hook and event. Time is virtual, so cycles of over 100 seconds
 * are checked to the millisecond.
 */
#include "net/SocketManager.h"

#include "platform/EventNames.h"
#include "platform/testing/FakeXmlSocket.h"
#include "platform/testing/VirtualScheduler.h"
#include "unit/channel/TraceRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr const char* kHost = "game.test";
constexpr int kPort = 5654;
// Milliseconds, written out here rather than read from SocketManager::kRetryPeriod, so a changed
// period makes the timing tests fail.
constexpr std::int64_t kPeriod = 5000;

// A channel that records what reaches its hooks, and what it saw when they were called.
class RecordingChannel : public SocketManager {
public:
    using SocketManager::SocketManager;

    // Borrowed, and dereferenced without a check in subscribeToSocket(), so it must be set before
    // a connection is accepted.
    std::vector<std::string>* journal = nullptr;
    std::vector<std::string> processed;
    bool openDuringSubscribe = false;
    // Starts at -1, a value no budget has, so a hook that was never called cannot pass for one
    // that saw a real count.
    int budgetDuringSubscribe = -1;

protected:
    void subscribeToSocket() override {
        // Read inside the hook, because the budget changes right after it and could not be checked
        // from outside.
        openDuringSubscribe = socketOpen();
        budgetDuringSubscribe = retryCount();
        journal->push_back("subscribeToSocket");
    }
    void processSocketMessages(const XmlMessage& message) override {
        processed.push_back(message.localName() + ":" + message.text());
    }
};

// Owns one channel with its fake socket and clock. The channel is built idle; a test connects it
// through openConnection() or step by step.
class SocketManagerTest : public ::testing::Test {
protected:
    SocketManagerTest() {
        // Done in the constructor body because the journal is declared after the channel and does
        // not exist while the channel is being initialised.
        channel.journal = &journal;
        for (const char* type : {events::kSocketOpen, events::kSocketClosed}) {
            channel.addEventListener(type, [this](const EventParams& event) {
                // The same journal also takes the hook's entry, which makes the order of hook and
                // event visible; the second list adds the time.
                journal.push_back(event.type);
                events.push_back({event.type, scheduler.nowMs()});
            });
        }
        trace.lines.clear();
    }

    // Ownership goes to the channel, while the raw pointer lets the test play the server. A
    // further call points it at the newest socket, so the earlier one can no longer be reached
    // through it.
    std::unique_ptr<XmlSocket> makeSocket() {
        auto made = std::make_unique<FakeXmlSocket>(scheduler);
        socket = made.get();
        return made;
    }

    // Connects and lets the server accept; returns when "SocketOpen" has been raised.
    void openConnection() {
        channel.connectToSocket(kHost, kPort);
        socket->acceptConnect();
        scheduler.runPending();
        // A failed ASSERT leaves just this helper, not the calling test, which then goes on with a
        // closed channel.
        ASSERT_TRUE(channel.socketOpen());
    }

    // One such line is traced per retry spent, so the size of the result is the number of retries.
    [[nodiscard]] std::vector<std::string> retryLines() const {
        return trace.startingWith("[SOCKET] CONNECTION CLOSED - RETRIES LEFT ");
    }

    struct Raised {
        std::string type;
        std::int64_t atMs;
        bool operator==(const Raised&) const = default;
    };

    testing::TraceRecorder trace;
    VirtualScheduler scheduler;
    // Must stay declared before the channel: makeSocket() assigns it while the channel is being
    // initialised, and a later declaration would reset it to null afterwards. The scheduler has to
    // come first for a similar reason, as both the socket and the channel take it.
    FakeXmlSocket* socket = nullptr;
    RecordingChannel channel{scheduler, makeSocket()};
    std::vector<std::string> journal;
    std::vector<Raised> events;
};

// The budget of 100 holds only until the first connection succeeds or fails; from then on a cycle
// starts with 20.
TEST_F(SocketManagerTest, StartsIdleWithABudgetOfOneHundredAndNoTimer) {
    EXPECT_FALSE(channel.socketOpen());
    EXPECT_EQ(channel.retryCount(), 100);
    EXPECT_EQ(channel.connectionState(), SocketManager::ConnectionState::Idle);
    EXPECT_FALSE(channel.reconnecting());
    EXPECT_EQ(scheduler.pendingCount(), 0U);
    EXPECT_THAT(socket->connects(), IsEmpty());
}

TEST_F(SocketManagerTest, ConnectStoresTheEndpointAndTracesIt) {
    channel.connectToSocket(kHost, kPort);

    ASSERT_EQ(socket->connects().size(), 1U);
    EXPECT_EQ(socket->connects()[0].host, kHost);
    EXPECT_EQ(socket->connects()[0].port, kPort);
    EXPECT_EQ(channel.server(), kHost);
    EXPECT_EQ(channel.port(), kPort);
    EXPECT_THAT(trace.lines, ElementsAre("[SOCKET] CONNECTING - SERVER: game.test PORT: 5654"));
    // The state changes with the attempt itself, before the server has answered.
    EXPECT_EQ(channel.connectionState(), SocketManager::ConnectionState::Connecting);
}

// One value lies above 65535, the highest TCP port, and the other is zero; both are turned away
// before the trace line is written.
TEST_F(SocketManagerTest, PortOutOfRangeIsNeverAttemptedNorTraced) {
    channel.connectToSocket(kHost, 70000);
    channel.connectToSocket(kHost, 0);

    EXPECT_THAT(socket->connects(), IsEmpty());
    EXPECT_THAT(trace.lines, IsEmpty());
}

TEST_F(SocketManagerTest, ConnectionEstablishedRunsItsStepsInOrder) {
    openConnection();

    EXPECT_TRUE(channel.openDuringSubscribe);
    // The hook still sees the initial 100, while the check below finds 20, so the order is: mark
    // open, call the hook, reset the budget, raise SocketOpen.
    EXPECT_EQ(channel.budgetDuringSubscribe, 100) << "the budget is reset after the hook";
    EXPECT_EQ(channel.retryCount(), 20);
    EXPECT_THAT(journal, ElementsAre("subscribeToSocket", "SocketOpen"));
    EXPECT_THAT(trace.lines,
                ElementsAre("[SOCKET] CONNECTING - SERVER: game.test PORT: 5654", "[SOCKET] CONNECTION SUCCESSFUL"));
    EXPECT_EQ(channel.connectionState(), SocketManager::ConnectionState::Open);
}

TEST_F(SocketManagerTest, ReconnectAcceptedOnTheSecondRetry) {
    openConnection();
    socket->peerClose();
    scheduler.runPending();
    const std::int64_t closedAt = scheduler.nowMs();
    ASSERT_TRUE(channel.reconnecting());

    scheduler.advance(kPeriod);  // first retry: the server refuses it
    socket->refuseConnect();
    scheduler.runPending();
    // Advances to an absolute time, two periods after the close, whatever the clock did since the
    // first retry. The refusal in between must not restart the period.
    scheduler.advance(closedAt + 2 * kPeriod - scheduler.nowMs());  // second retry: accepted
    socket->acceptConnect();
    scheduler.runPending();

    // The number is the budget before the retry is taken off it, so the first retry reports 20 and
    // the second 19.
    EXPECT_THAT(retryLines(), ElementsAre("[SOCKET] CONNECTION CLOSED - RETRIES LEFT 20",
                                          "[SOCKET] CONNECTION CLOSED - RETRIES LEFT 19"));
    EXPECT_EQ(trace.lines.back(), "[SOCKET] CONNECTION SUCCESSFUL");
    EXPECT_THAT(journal, ElementsAre("subscribeToSocket", "SocketOpen", "subscribeToSocket", "SocketOpen"));
    EXPECT_EQ(channel.retryCount(), 20);
    // The first connection plus two retries; the retries reuse the stored host and port.
    EXPECT_EQ(socket->connects().size(), 3U);
    for (const auto& attempt : socket->connects()) {
        EXPECT_EQ(attempt.host, kHost);
        EXPECT_EQ(attempt.port, kPort);
    }

    scheduler.advance(10 * kPeriod);
    EXPECT_EQ(socket->connects().size(), 3U) << "the timer stopped with the connection";
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

// Whether the server refuses each attempt at once or never answers, every tick that finds
// the socket closed spends one retry: a new attempt replaces the pending one.
enum class PeerAnswer { NeverAnswers, RefusesAtOnce };

class ServerStaysAway : public SocketManagerTest, public ::testing::WithParamInterface<PeerAnswer> {};

// Retries run at 5, 10 and so on up to 100 seconds after the close. The tick at 105 seconds finds
// the budget used up, raises SocketClosed once and stops the timer.
TEST_P(ServerStaysAway, TwentyAttemptsThenOneSocketClosedAtOneHundredAndFiveSeconds) {
    openConnection();
    socket->peerClose();
    scheduler.runPending();
    const std::int64_t closedAt = scheduler.nowMs();
    const std::size_t attemptsBefore = socket->connects().size();

    std::vector<std::int64_t> attemptTimes;
    // Steps of one second are shorter than the period, so a step holds at most one retry and its
    // time can be read off the clock. The 200 steps run far past the end of the cycle, which would
    // expose a surplus attempt.
    for (int second = 1; second <= 200; ++second) {
        const std::size_t before = socket->connects().size();
        scheduler.advance(1000);
        if (socket->connects().size() > before) {
            attemptTimes.push_back(scheduler.nowMs() - closedAt);
            // In the other case the attempt stays pending, and the next tick replaces it with a
            // new one.
            if (GetParam() == PeerAnswer::RefusesAtOnce) {
                socket->refuseConnect();
                scheduler.runPending();
            }
        }
    }

    ASSERT_EQ(socket->connects().size() - attemptsBefore, 20U);
    for (std::size_t i = 0; i < attemptTimes.size(); ++i) {
        // Index 0 gives 5000 ms and index 19 gives 100000 ms.
        EXPECT_EQ(attemptTimes[i], static_cast<std::int64_t>(i + 1) * kPeriod);
    }
    const auto lines = retryLines();
    ASSERT_EQ(lines.size(), 20U);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], "[SOCKET] CONNECTION CLOSED - RETRIES LEFT " + std::to_string(20 - i));
    }
    // SocketOpen carries time 0 because accepting a connection takes no virtual time. No
    // SocketClosed is raised at the moment of the drop, only when the channel gives up.
    EXPECT_THAT(events, ElementsAre(Raised{"SocketOpen", 0}, Raised{"SocketClosed", closedAt + 105000}));
    EXPECT_EQ(channel.retryCount(), 0);
    EXPECT_FALSE(channel.reconnecting());
    EXPECT_EQ(channel.connectionState(), SocketManager::ConnectionState::GivenUp);
}

INSTANTIATE_TEST_SUITE_P(PeerAnswers, ServerStaysAway,
                         ::testing::Values(PeerAnswer::NeverAnswers, PeerAnswer::RefusesAtOnce));

// Giving up stops the timer but does not cancel the attempt in flight. If the server accepts it
// late, the channel opens as usual and the budget is refilled to 20.
TEST_F(SocketManagerTest, AttemptPendingAfterGivingUpMayStillSucceed) {
    openConnection();
    socket->peerClose();
    scheduler.runPending();
    scheduler.advance(105000);
    ASSERT_EQ(channel.connectionState(), SocketManager::ConnectionState::GivenUp);

    socket->acceptConnect();  // the 20th attempt was still pending
    scheduler.runPending();

    EXPECT_TRUE(channel.socketOpen());
    EXPECT_EQ(channel.retryCount(), 20);
    EXPECT_EQ(events.back(), (Raised{"SocketOpen", scheduler.nowMs()}));
}

TEST_F(SocketManagerTest, DropRightAfterASuccessfulRetryStartsAFreshCycle) {
    openConnection();
    socket->peerClose();
    scheduler.runPending();
    scheduler.advance(kPeriod);
    socket->acceptConnect();
    scheduler.runPending();
    ASSERT_TRUE(channel.socketOpen());
    // Makes a leftover timer visible: its next tick would come 4000 ms after the second close,
    // inside the 4999 ms in which no attempt may happen.
    scheduler.advance(1000);  // part of a period passes before the next drop

    socket->peerClose();
    scheduler.runPending();
    const std::int64_t secondCloseAt = scheduler.nowMs();
    // Leaves only the lines of the second cycle, which must count from 20 again and not from 19.
    trace.lines.clear();
    const std::size_t attemptsBefore = socket->connects().size();

    scheduler.advance(kPeriod - 1);
    EXPECT_EQ(socket->connects().size(), attemptsBefore) << "no retry before 5 s after the close";
    scheduler.advance(1);
    EXPECT_EQ(scheduler.nowMs(), secondCloseAt + kPeriod);
    EXPECT_EQ(socket->connects().size(), attemptsBefore + 1);
    EXPECT_THAT(retryLines(), ElementsAre("[SOCKET] CONNECTION CLOSED - RETRIES LEFT 20"));
}

// A server that is unreachable at start-up: the first connect fails before anything was open.
TEST_F(SocketManagerTest, FailedFirstConnectionStartsTheReconnectCycle) {
    channel.connectToSocket(kHost, kPort);
    socket->refuseConnect();
    scheduler.runPending();
    const std::int64_t failedAt = scheduler.nowMs();

    EXPECT_EQ(trace.lines.back(), "[SOCKET] CONNECTION IO ERROR");
    EXPECT_TRUE(channel.reconnecting());
    // A failed first attempt replaces the initial 100 with 20, so this cycle is as long as the one
    // after a drop.
    EXPECT_EQ(channel.retryCount(), 20);

    scheduler.advance(200000);

    // The failed first attempt plus 20 retries.
    EXPECT_EQ(socket->connects().size(), 21U);
    const auto lines = retryLines();
    ASSERT_EQ(lines.size(), 20U);
    EXPECT_EQ(lines.front(), "[SOCKET] CONNECTION CLOSED - RETRIES LEFT 20");
    EXPECT_EQ(lines.back(), "[SOCKET] CONNECTION CLOSED - RETRIES LEFT 1");
    // The channel was never open, so SocketClosed stands alone, 21 periods after the failure.
    EXPECT_THAT(events, ElementsAre(Raised{"SocketClosed", failedAt + 105000}));
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

TEST_F(SocketManagerTest, FailedFirstConnectionRecoversWhenTheServerComesUp) {
    channel.connectToSocket(kHost, kPort);
    socket->refuseConnect();
    scheduler.runPending();
    // Retries start at 5, 10 and 15 seconds. The first two get no answer and are replaced, and the
    // third is the one accepted below, which makes four attempts with the first.
    scheduler.advance(3 * kPeriod);
    socket->acceptConnect();
    scheduler.runPending();

    EXPECT_TRUE(channel.socketOpen());
    EXPECT_EQ(channel.retryCount(), 20);
    EXPECT_THAT(journal, ElementsAre("subscribeToSocket", "SocketOpen"));
    scheduler.advance(60000);
    EXPECT_EQ(socket->connects().size(), 4U) << "no retries once open";
}

TEST_F(SocketManagerTest, FailedFirstConnectionCycleRunsOnlyOnce) {
    channel.connectToSocket(kHost, kPort);
    socket->refuseConnect();
    scheduler.runPending();
    scheduler.advance(105000);
    ASSERT_EQ(channel.connectionState(), SocketManager::ConnectionState::GivenUp);

    // A failure normally starts a cycle when nothing was open before, but not once the channel has
    // given up; otherwise it would retry and raise SocketClosed over and over.
    socket->refuseConnect();  // the last pending attempt fails after giving up
    scheduler.runPending();
    scheduler.advance(200000);

    EXPECT_EQ(socket->connects().size(), 21U);
    EXPECT_EQ(events.size(), 1U);
}

// An error alone is traced and changes nothing else; it takes a close to end an open connection
// and start the timer.
TEST_F(SocketManagerTest, SocketErrorsOnAnOpenConnectionStartNoTimer) {
    openConnection();
    socket->refuseForSecurity();
    scheduler.runPending();
    EXPECT_EQ(trace.lines.back(), "[SOCKET] CONNECTION SECURITY ERROR");
    EXPECT_TRUE(channel.socketOpen()) << "a security error leaves the flag alone";
    EXPECT_FALSE(channel.reconnecting());
}

// A transport failure on an open connection (a reset, or a peer's endless message that the
// socket cuts off) is an error followed by a close: the reconnect cycle runs.
TEST_F(SocketManagerTest, TransportFailureOnAnOpenConnectionReconnects) {
    openConnection();
    socket->failTransport("message too long");
    scheduler.runPending();

    EXPECT_FALSE(channel.socketOpen());
    EXPECT_EQ(trace.lines.back(), "[SOCKET] CONNECTION IO ERROR");
    EXPECT_TRUE(channel.reconnecting());
    scheduler.advance(kPeriod);
    EXPECT_THAT(retryLines(), ElementsAre("[SOCKET] CONNECTION CLOSED - RETRIES LEFT 20"));
}

TEST_F(SocketManagerTest, MessagesAreTracedAtOnceAndProcessedLaterInArrivalOrder) {
    openConnection();
    trace.lines.clear();
    socket->receive("<game id=\"7\">1001</game>");
    socket->receive("<timer>25</timer>");
    // runNext() runs a single task, so the test can stop between the notifications and the
    // processing, which is queued separately. runPending() could not show that border as exactly.
    scheduler.runNext();
    scheduler.runNext();  // both data notifications, one burst

    EXPECT_THAT(trace.lines,
                ElementsAre("[SOCKET] DATA: <game id=\"7\">1001</game>", "[SOCKET] DATA: <timer>25</timer>"));
    EXPECT_THAT(channel.processed, IsEmpty()) << "never processed inside the data notification";

    // Processing comes with the next millisecond, in the order of arrival.
    scheduler.advance(1);
    EXPECT_THAT(channel.processed, ElementsAre("game:1001", "timer:25"));
}

TEST_F(SocketManagerTest, MessagesStillQueuedWhenTheChannelDiesAreDropped) {
    // A second channel, since the fixture's own cannot be destroyed within a test. From here on
    // the socket pointer refers to this channel's fake.
    auto owned = std::make_unique<RecordingChannel>(scheduler, makeSocket());
    owned->journal = &journal;
    owned->connectToSocket(kHost, kPort);
    socket->acceptConnect();
    scheduler.runPending();
    socket->receive("<timer>25</timer>");
    // Delivers the data notification but leaves the processing waiting, so the channel dies with a
    // message still queued.
    scheduler.runPending();

    // The fake socket goes with its owner, so the socket pointer must not be used after this.
    owned.reset();
    EXPECT_NO_THROW(scheduler.advance(kPeriod));
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

struct MalformedCase {
    const char* name;
    const char* text;
};

class MalformedMessage : public SocketManagerTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedMessage, IsTracedAndDroppedAndTheChannelGoesOn) {
    openConnection();
    trace.lines.clear();
    socket->receive(GetParam().text);
    // A good message right behind the bad one proves that the channel keeps reading and that the
    // order is not disturbed.
    socket->receive("<timer>25</timer>");
    scheduler.runPending();
    scheduler.advance(1);

    EXPECT_THAT(channel.processed, ElementsAre("timer:25"));
    const auto dropped = trace.startingWith("[SOCKET] MALFORMED MESSAGE DROPPED: ");
    ASSERT_EQ(dropped.size(), 1U);
    EXPECT_GT(dropped[0].size(), std::string("[SOCKET] MALFORMED MESSAGE DROPPED: ").size()) << "a reason follows";
    EXPECT_TRUE(channel.socketOpen());
}

// Two roots are dropped even though each is well formed alone, and so is a text with a document
// type, whose entities are therefore never expanded into a processed message.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedMessage,
    ::testing::Values(MalformedCase{"MismatchedTags", "<game id=\"1\"><x></game>"},
                      MalformedCase{"Unclosed", "<timer>25"}, MalformedCase{"PlainText", "hello"},
                      MalformedCase{"Empty", ""}, MalformedCase{"TwoRoots", "<timer>25</timer><timer>11</timer>"},
                      MalformedCase{"DocumentType", "<!DOCTYPE t [<!ENTITY a \"aaaaaaaa\">]><timer>&a;&a;&a;</timer>"}),
    [](const ::testing::TestParamInfo<MalformedCase>& param) { return param.param.name; });

// Covers three closed states in turn: never connected, still connecting, and dropped with a
// reconnect running. The recording hook sends nothing itself, so the sent list stays empty even
// though the connection was open for a while.
TEST_F(SocketManagerTest, SendMessageWhileClosedSendsNothingAndTracesNothing) {
    pugi::xml_document message;
    message.append_child("response");

    channel.sendMessage(message);  // never connected
    channel.connectToSocket(kHost, kPort);
    // Removes the CONNECTING line, which would otherwise hide whether the send traced something.
    trace.lines.clear();
    channel.sendMessage(message);  // still connecting
    EXPECT_THAT(trace.lines, IsEmpty());

    socket->acceptConnect();
    scheduler.runPending();
    socket->peerClose();
    scheduler.runPending();
    trace.lines.clear();
    channel.sendMessage(message);  // dropped
    EXPECT_THAT(trace.lines, IsEmpty());
    EXPECT_THAT(socket->sent(), IsEmpty());
}

TEST_F(SocketManagerTest, SendMessageWritesTheSerialisedTextAndTracesIt) {
    openConnection();
    pugi::xml_document message;
    auto root = message.append_child("command");
    root.append_attribute("channel") = "table-7";
    auto child = root.append_child("broadcastBet");
    child.append_attribute("win") = "12.5";
    child.append_attribute("color") = "#FFFFFF";

    channel.sendMessage(message);

    // The trace must repeat the very text that was sent, with its indent and line breaks and
    // without a final newline.
    const std::string expected =
        "<command channel=\"table-7\">\n  <broadcastBet win=\"12.5\" color=\"#FFFFFF\" />\n</command>";
    EXPECT_THAT(socket->sent(), ElementsAre(expected));
    EXPECT_EQ(trace.lines.back(), "[SOCKET] SENDING MESSAGE: " + expected);
}

TEST(SocketManagerSerialise, IndentsNestedElementsAndEscapesValues) {
    pugi::xml_document message;
    auto root = message.append_child("subscribe");
    root.append_attribute("channel") = "a&b<c>\"d'";
    auto level1 = root.append_child("outer");
    level1.append_child("inner").text() = "x<y>&z";
    level1.append_child("empty");

    // Attribute values and element text are escaped differently: the greater-than sign stays plain
    // in the attribute but becomes an entity in the text, and the apostrophe is left alone. An
    // element that holds only text stays on one line, so no white space is added to its value.
    EXPECT_EQ(SocketManager::serialise(message),
              "<subscribe channel=\"a&amp;b&lt;c>&quot;d'\">\n"
              "  <outer>\n"
              "    <inner>x&lt;y&gt;&amp;z</inner>\n"
              "    <empty />\n"
              "  </outer>\n"
              "</subscribe>");
}

}  // namespace
}  // namespace roulette
