/*
 * Checks how the video judges the readings of its stream: the buffer check after the settling
 * period, the later re-check that may reconnect, the delay and the values it reports. Each test
 * sets readings on the test stream, moves time on with runFor, in milliseconds, and then looks at
 * the trace, the events sent and the number of connections made. Settling counts from the moment
 * the stream becomes available, so the readings have to be in place before the tick that judges
 * them.
 */
#include "VideoFixture.h"

#include "media/VideoPicture.h"
#include "utilities/Utils.h"

#include <gmock/gmock.h>

#include <ostream>

namespace roulette::test {
namespace {

using testing::ElementsAre;

StreamReadings readingsOf(double bufferSeconds, double fps) {
    StreamReadings readings;
    // Dropped frames and bytes per second keep their defaults; a test that needs them sets them
    // afterwards.
    readings.bufferLength = Seconds(bufferSeconds);
    readings.currentFps = fps;
    return readings;
}

// The two expectations belong to different moments: checkFails to the check at 3 s, reconnects to
// the re-check at 5 s.
struct CheckCase {
    double bufferSeconds;
    double fps;
    bool checkFails;
    bool reconnects;
};

// GoogleTest finds this by argument type and uses it to describe the case in its messages.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.bufferSeconds << " s buffered at " << c.fps << " fps";
}

// The stream available from 0 s; the settling period ends at 3 s, the re-check of a check that
// fails then comes 2 s later.
class BufferCheck : public VideoFixture, public testing::WithParamInterface<CheckCase> {};

TEST_P(BufferCheck, FailsAtFiveSecondsOrALowFrameRateAndReconnectsOnlyPastFiveOrStillLow) {
    const CheckCase& c = GetParam();
    startAvailable();
    stream().setReadings(readingsOf(c.bufferSeconds, c.fps));
    const std::string server = lastServer();
    // Drops the lines of the start, so that the entries compared below count from the first check.
    trace.clear();
    runFor(3000);
    EXPECT_EQ(video->downgradeCheck(), c.checkFails);
    runFor(2000);
    // A check that passes leaves no line and schedules no re-check, so the full 5 s stay silent on
    // the first connection.
    if (!c.checkFails) {
        EXPECT_TRUE(trace.empty());
        EXPECT_EQ(platform.videoConnectionsMade(), 1u);
        return;
    }
    const std::string buffer = Utils::shortestDecimal(c.bufferSeconds);
    std::vector<std::string> expected{"[VIDEO] BUFFER CHECK FAILED WAITING FOR IT TO SETTLE DOWN",
                                      "[VIDEO] CHECKING BUFFER AGAIN: " + buffer, "[VIDEO] BUFFER MAX: 5"};
    // Only the first three lines are compared, since a reconnect adds more after them.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 3), expected);
    // The count includes the connection made at the start, so 2 means one reconnect.
    EXPECT_EQ(platform.videoConnectionsMade(), c.reconnects ? 2u : 1u);
    if (c.reconnects) {
        // rfind from position 0 tests for a prefix; the server named after it is left open.
        EXPECT_EQ(trace[3].rfind("[VIDEO] CONNECTING TO MAIN HUB VIDEO SERVER - ", 0), 0u) << trace[3];
    }
}

INSTANTIATE_TEST_SUITE_P(VideoChecks, BufferCheck,
                         testing::Values(CheckCase{5, 25, true, false}, CheckCase{5.5, 25, true, true},
                                         CheckCase{4.9, 25, false, false}, CheckCase{1, 5, true, true},
                                         CheckCase{1, 5.5, false, false}));

class VideoChecks : public VideoFixture {};

TEST_F(VideoChecks, NoCheckFailsWhileSettlingOrBeforeTheStreamIsAvailableAndEveryTickSendsStats) {
    startPlaying();
    // 6 s would fail a check, but no metadata has arrived, so the stream does not count as
    // available. Statistics are still sent once a second, 5 in 5 s.
    stream().setReadings(readingsOf(6, 25));
    runFor(5000);
    EXPECT_FALSE(traced("[VIDEO] BUFFER CHECK FAILED WAITING FOR IT TO SETTLE DOWN"));
    EXPECT_EQ(count(events::kVideoStats), 5u);

    connection().serverClose();
    deliver();
    runFor(5000);
    connection().acceptConnect();
    deliver();
    // The metadata makes the new stream available and starts a fresh settling period: nothing
    // fails at 2999 ms, and the next millisecond completes the 3 s.
    stream().sendMetaData();
    stream().setReadings(readingsOf(6, 25));
    deliver();
    trace.clear();
    runFor(2999);
    EXPECT_FALSE(traced("[VIDEO] BUFFER CHECK FAILED WAITING FOR IT TO SETTLE DOWN"));
    runFor(1);
    EXPECT_TRUE(traced("[VIDEO] BUFFER CHECK FAILED WAITING FOR IT TO SETTLE DOWN"));
}

TEST_F(VideoChecks, StopVideoThenADueRecheckWithALowFrameRateDoesNotReconnect) {
    startAvailable();
    stream().setReadings(readingsOf(1, 2));
    // The token expires with the stream, which lets the test see that stopping really lets go of
    // it.
    const OwnerToken played = stream().token();
    runFor(3000);
    ASSERT_TRUE(video->downgradeCheck());
    video->stopVideo();
    EXPECT_TRUE(video->videoStopped());
    EXPECT_TRUE(played.expired());
    const std::size_t stats = count(events::kVideoStats);
    trace.clear();
    // The re-check was already due when the video stopped and still runs. It reads a buffer of 0
    // and does not reconnect, although 2 fps would have made a playing stream do so.
    runFor(2000);
    EXPECT_THAT(trace, ElementsAre("[VIDEO] CHECKING BUFFER AGAIN: 0", "[VIDEO] BUFFER MAX: 5"));
    EXPECT_EQ(platform.videoConnectionsMade(), 1u);
    EXPECT_EQ(connection().closeCount(), 0);
    // A long wait shows that neither statistics nor further checks go on after that one re-check.
    runFor(20000);
    EXPECT_EQ(count(events::kVideoStats), stats);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(VideoChecks, StoppedVideoRestartsWithANewStreamOnTheSameConnection) {
    startAvailable();
    video->stopVideo();
    EXPECT_FALSE(video->child<Clip>(QStringLiteral("videoLoaderMC"))->isVisible());
    // The connection stayed open when the video stopped, so the reload only needs a second stream
    // on it, drawn on the same surface.
    video->switchStream("reload", false);
    EXPECT_EQ(platform.videoConnectionsMade(), 1u);
    EXPECT_EQ(connection().streamsMade(), 2u);
    EXPECT_THAT(stream().plays(), ElementsAre("high"));
    EXPECT_EQ(stream().surface(), static_cast<VideoSurface*>(video->video()));
    EXPECT_TRUE(video->child<Clip>(QStringLiteral("videoLoaderMC"))->isVisible());
    // Stopped until the next connection: the game cycle reconnects at its next start.
    EXPECT_TRUE(video->videoStopped());
}

struct DelayCase {
    bool available;
    double bufferSeconds;
    std::chrono::seconds delay;
};

void PrintTo(const DelayCase& c, std::ostream* out) {
    *out << c.bufferSeconds << " s buffered" << (c.available ? "" : ", no stream available");
}

class VideoDelay : public VideoFixture, public testing::WithParamInterface<DelayCase> {};

TEST_P(VideoDelay, IsTheBufferCappedAtThreeAndCutToWholeSeconds) {
    if (GetParam().available) {
        startAvailable();
    } else {
        startPlaying();
    }
    stream().setReadings(readingsOf(GetParam().bufferSeconds, 25));
    EXPECT_EQ(video->delay(), GetParam().delay);
}

// 2.7 is cut to 2 rather than rounded to 3, 4.2 is capped at 3, and 0.99 gives 0. Without an
// available stream the same 2.7 gives 0.
INSTANTIATE_TEST_SUITE_P(VideoChecks, VideoDelay,
                         testing::Values(DelayCase{true, 2.7, std::chrono::seconds(2)},
                                         DelayCase{true, 4.2, std::chrono::seconds(3)},
                                         DelayCase{true, 3, std::chrono::seconds(3)},
                                         DelayCase{true, 0.99, std::chrono::seconds(0)},
                                         DelayCase{false, 2.7, std::chrono::seconds(0)}));

TEST_F(VideoChecks, ReadingsAreRoundedAndZeroWhileNoStreamIsAvailable) {
    startPlaying();
    StreamReadings readings = readingsOf(2.5, 24.6);
    readings.droppedFrames = 7;
    readings.bytesPerSecond = 123456.5;
    // The readings are set once and stay the same; only the metadata further down turns the zeros
    // into values.
    stream().setReadings(readings);
    EXPECT_EQ(video->fps(), 0);
    EXPECT_EQ(video->buffer(), Seconds(0));
    EXPECT_EQ(video->dframes(), 0);
    EXPECT_EQ(video->mbps(), 0);
    stream().sendMetaData();
    deliver();
    // 24.6 is rounded to 25 and 123456.5 up to 123457, while the buffer keeps its fraction.
    EXPECT_EQ(video->fps(), 25);
    EXPECT_EQ(video->buffer(), Seconds(2.5));
    EXPECT_EQ(video->dframes(), 7);
    EXPECT_EQ(video->mbps(), 123457);
}

}  // namespace
}  // namespace roulette::test
