/*
 * Checks how a ConnectionStatus turns the progress of a socket channel and the measured HTTPS
 * round trips into a label, a severity and a details text. The fixture drives a SocketManager by
 * accepting, refusing or closing its fake socket and then moving virtual time. The status follows
 * that channel and keeps its own countdown on the same scheduler, so every label can be predicted
 * to the millisecond. The link is judged first; round trips count only while it is connected.
 */
#include "net/ConnectionStatus.h"

#include "net/SocketManager.h"
#include "platform/EventNames.h"
#include "unit/channel/ChannelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace roulette {
namespace {

using ::testing::ElementsAre;
using Link = ConnectionStatus::Link;
using Severity = ConnectionStatus::Severity;

// Milliseconds between reconnect attempts. After a drop at 0, attempts fall at 5000, 10000 and so
// on up to 100000, and giving up at 105000.
constexpr std::int64_t kPeriod = 5000;

// The real game channel on a fake socket and virtual time, with a status following it that
// records what it shows at each change, and when.
class ConnectionStatusTest : public testing::ChannelFixture<SocketManager> {
protected:
    // The base class has already built the channel and scheduler when this runs. The callback is
    // set before follow, and the list is cleared afterwards so that a test sees only changes it
    // causes itself.
    ConnectionStatusTest() {
        status.onChanged = [this] { shown.push_back(std::to_string(scheduler.nowMs()) + " " + status.label()); };
        status.follow(channel);
        shown.clear();
    }

    // The server drops the connection; returns the time of the drop.
    std::int64_t drop() {
        socket->peerClose();
        scheduler.runPending();
        return scheduler.nowMs();
    }
    // Takes an absolute time, while the scheduler moves by a distance; the target must not lie
    // before the present.
    void advanceTo(std::int64_t ms) { scheduler.advance(ms - scheduler.nowMs()); }

    ConnectionStatus status{scheduler};
    std::vector<std::string> shown;
};

TEST_F(ConnectionStatusTest, NotConnectedBeforeTheFirstConnection) {
    EXPECT_EQ(status.link(), Link::Offline);
    EXPECT_FALSE(status.gaveUp());
    EXPECT_EQ(status.label(), "offline");
    EXPECT_EQ(status.severity(), Severity::Bad);
    EXPECT_EQ(status.details(), "Game server: not connected\nHTTPS: no answer timed yet");

    open();
    EXPECT_EQ(status.label(), "connected");
    EXPECT_EQ(status.severity(), Severity::Good);
    EXPECT_EQ(scheduler.pendingCount(), 0U) << "nothing is scheduled while connected";
}

TEST_F(ConnectionStatusTest, DropCountsDownEachSecondToEveryAttemptUntilOneSucceeds) {
    open();
    // Opening the connection has already recorded labels; they are dropped so that the list begins
    // with the drop.
    shown.clear();
    const std::int64_t droppedAt = drop();
    ASSERT_EQ(droppedAt, 0);
    EXPECT_EQ(status.link(), Link::Reconnecting);
    EXPECT_EQ(status.severity(), Severity::Slow);
    EXPECT_EQ(status.details(), "Game server: reconnecting\nAttempt 0 of 20, next in 5 s\nHTTPS: no answer timed yet");

    // Time stops at 6500, so the refusal arrives 1.5 s into the second wait. It neither moves the
    // next attempt from 10000 nor adds an entry to the list.
    advanceTo(kPeriod + 1500);  // first attempt at 5 s, refused at once
    socket->refuseConnect();
    scheduler.runPending();
    advanceTo(2 * kPeriod);  // second attempt at 10 s, accepted
    socket->acceptConnect();
    scheduler.runPending();

    // Each entry is the time, the attempts made out of those allowed, and the seconds left. At
    // 5000 the first attempt starts, so the count becomes 1 and the countdown returns to 5 s in
    // the same entry. At 10000 there are two entries, because the attempt starts before the server
    // accepts it.
    EXPECT_THAT(shown, ElementsAre("0 0/20 \u00b7 5 s", "1000 0/20 \u00b7 4 s", "2000 0/20 \u00b7 3 s",
                                   "3000 0/20 \u00b7 2 s", "4000 0/20 \u00b7 1 s", "5000 1/20 \u00b7 5 s",
                                   "6000 1/20 \u00b7 4 s", "7000 1/20 \u00b7 3 s", "8000 1/20 \u00b7 2 s",
                                   "9000 1/20 \u00b7 1 s", "10000 2/20 \u00b7 5 s", "10000 connected"));
    EXPECT_EQ(status.link(), Link::Connected);
    EXPECT_EQ(status.secondsToNextAttempt(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 0U) << "the countdown ends with the cycle";
}

TEST_F(ConnectionStatusTest, ServerThatStaysAwayEndsOfflineAfterTwentyAttempts) {
    open();
    const std::int64_t droppedAt = drop();
    // The twentieth attempt starts exactly here. It still gets a full period to succeed, hence
    // "20/20" with 5 s left and not yet offline.
    advanceTo(droppedAt + 20 * kPeriod);
    EXPECT_EQ(status.label(), "20/20 \u00b7 5 s");
    EXPECT_EQ(status.attemptsAllowed(), 20);

    advanceTo(droppedAt + 21 * kPeriod);
    EXPECT_EQ(status.link(), Link::Offline);
    EXPECT_TRUE(status.gaveUp());
    EXPECT_EQ(status.label(), "offline");
    EXPECT_EQ(status.severity(), Severity::Bad);
    EXPECT_EQ(status.details(), "Game server: offline\nGave up after 20 attempts\nHTTPS: no answer timed yet");
    // The first connection plus twenty attempts.
    EXPECT_EQ(socket->connects().size(), 21U);
    shown.clear();
    scheduler.advance(60'000);
    EXPECT_TRUE(shown.empty()) << "no countdown after giving up";
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

// A first connection that fails enters the same cycle as a lost one, with no attempt counted yet.
TEST_F(ConnectionStatusTest, FirstConnectionRefusedShowsTheReconnectCycle) {
    channel.connectToSocket("game.test", 5654);
    socket->refuseConnect();
    scheduler.runPending();

    EXPECT_EQ(status.link(), Link::Reconnecting);
    EXPECT_EQ(status.label(), "0/20 \u00b7 5 s");
}

// A drop at 250 puts the attempt at 5250. At 1249 there are 4001 ms left, which round up to 5 s;
// at 1250 exactly 4000 are left and the label changes to 4 s. Ticks must therefore be aligned to
// the attempt time, not to whole seconds of the clock.
TEST_F(ConnectionStatusTest, CountdownFollowsAnAttemptTimeBetweenWholeSeconds) {
    open();
    scheduler.advance(250);
    drop();
    SocketManager::Progress progress = channel.progress();
    ASSERT_EQ(progress.nextAttemptMs, 5250);

    scheduler.advance(999);
    EXPECT_EQ(status.label(), "0/20 \u00b7 5 s");
    scheduler.advance(1);
    EXPECT_EQ(status.label(), "0/20 \u00b7 4 s");
    EXPECT_EQ(shown.back(), "1250 0/20 \u00b7 4 s");
}

// Records socket events and progress reports in one list to pin their relative order: the report
// follows the event it belongs to. SocketClosed is absent after the drop and appears only once the
// channel gives up. A next attempt time of -1 means that none is planned.
TEST_F(ConnectionStatusTest, ChannelReportsProgressAfterItsOwnEvents) {
    std::vector<std::string> journal;
    for (const char* type :
         {roulette::events::kSocketOpen, roulette::events::kSocketClosed, roulette::events::kConnectionProgress}) {
        channel.addEventListener(type, [&journal, this](const EventParams& event) {
            if (event.type != roulette::events::kConnectionProgress) {
                journal.push_back(event.type);
                return;
            }
            const auto progress = event.argAs<SocketManager::Progress>();
            journal.push_back(std::to_string(static_cast<int>(progress.state)) + " " +
                              std::to_string(progress.attempt) + " " + std::to_string(progress.nextAttemptMs) + " @" +
                              std::to_string(scheduler.nowMs()));
        });
    }
    open();
    scheduler.advance(100);
    drop();
    advanceTo(100 + 21 * kPeriod);

    // Connecting, then SocketOpen and its report, then the drop, twenty attempts, and finally
    // SocketClosed with its report: 26 entries. Attempt n is at index 3 + n.
    ASSERT_EQ(journal.size(), 1U + 2U + 1U + 20U + 2U);
    EXPECT_EQ(journal[0], "1 0 -1 @0") << "connecting";
    EXPECT_EQ(journal[1], "SocketOpen");
    EXPECT_EQ(journal[2], "2 0 -1 @0") << "open";
    EXPECT_EQ(journal[3], "3 0 5100 @100") << "reconnecting";
    EXPECT_EQ(journal[4], "3 1 10100 @5100");
    EXPECT_EQ(journal[23], "3 20 105100 @100100");
    EXPECT_EQ(journal[24], "SocketClosed");
    EXPECT_EQ(journal[25], "4 20 -1 @105100") << "given up";
}

// The median of the last five round trips; of an even count the mean of the middle two.
struct MedianCase {
    std::vector<int> samplesMs;
    std::optional<int> medianMs;
    const char* label;
};

class RoundTripMedian : public ConnectionStatusTest, public ::testing::WithParamInterface<MedianCase> {};

TEST_P(RoundTripMedian, OfTheLastFive) {
    // The label shows a round trip only while connected, so the channel has to be open first.
    open();
    for (const int sample : GetParam().samplesMs) {
        status.roundTrip(Milliseconds(sample));
    }
    const auto median = status.medianRoundTrip();
    ASSERT_EQ(median.has_value(), GetParam().medianMs.has_value());
    if (median) {
        EXPECT_EQ(median->count(), *GetParam().medianMs);
    }
    EXPECT_EQ(status.label(), GetParam().label);
    EXPECT_LE(status.roundTrips().size(), ConnectionStatus::kRoundTrips);
}

// {1, 2, 3, 4} has 2.5 in the middle, which is cut to 2. In the last row the sixth sample pushes
// out the first 5000, leaving 10, 20, 30, 40, 5000 with median 30; with both 5000s kept it would
// be 35.
INSTANTIATE_TEST_SUITE_P(Samples, RoundTripMedian,
                         ::testing::Values(MedianCase{{}, std::nullopt, "connected"}, MedianCase{{40}, 40, "40 ms"},
                                           MedianCase{{40, 10}, 25, "25 ms"}, MedianCase{{300, 10, 20}, 20, "20 ms"},
                                           MedianCase{{1, 2, 3, 4}, 2, "2 ms"},
                                           MedianCase{{900, 5, 80, 7, 60}, 60, "60 ms"},
                                           MedianCase{{5000, 5000, 10, 20, 30, 40}, 30, "30 ms"}));

TEST_F(ConnectionStatusTest, DetailsListTheLastRoundTripsOldestFirst) {
    open();
    // The sixth sample drops 700. The rest sort to 9, 11, 12, 15, 30, so the median is 12, but the
    // list stays in order of arrival.
    for (const int sample : {700, 12, 30, 9, 15, 11}) {
        status.roundTrip(Milliseconds(sample));
    }
    EXPECT_EQ(status.details(), "Game server: connected\nHTTPS: 12 ms (median of 5)\nLast 5: 12, 30, 9, 15, 11 ms");
}

// Green up to 300 ms, amber above it up to 1 s, red above 1 s.
struct ThresholdCase {
    int medianMs;
    Severity severity;
};

class RoundTripThreshold : public ConnectionStatusTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(RoundTripThreshold, SetsTheSeverityWhileConnected) {
    open();
    // A single sample is its own median, so the static severityOf and the severity of the status
    // must agree.
    status.roundTrip(Milliseconds(GetParam().medianMs));
    EXPECT_EQ(ConnectionStatus::severityOf(Milliseconds(GetParam().medianMs)), GetParam().severity);
    EXPECT_EQ(status.severity(), GetParam().severity);
}

// Pairs on both sides of each limit show that 300 and 1000 still belong to the better band.
INSTANTIATE_TEST_SUITE_P(Bands, RoundTripThreshold,
                         ::testing::Values(ThresholdCase{0, Severity::Good}, ThresholdCase{300, Severity::Good},
                                           ThresholdCase{301, Severity::Slow}, ThresholdCase{1000, Severity::Slow},
                                           ThresholdCase{1001, Severity::Bad}));

// 5 ms alone would be Good and 5000 ms alone Bad; the expected Bad and Slow can therefore come
// only from the link.
TEST_F(ConnectionStatusTest, TheLinkOutweighsTheRoundTrip) {
    status.roundTrip(Milliseconds(5));
    EXPECT_EQ(status.severity(), Severity::Bad) << "offline, however fast the requests";
    open();
    status.roundTrip(Milliseconds(5000));
    drop();
    EXPECT_EQ(status.severity(), Severity::Slow) << "reconnecting, however slow the requests";
    EXPECT_EQ(status.label(), "0/20 \u00b7 5 s");
}

}  // namespace
}  // namespace roulette
