/*
 * Moves the video between its high, med and low streams, on request, after silence and under a
 * fixed quality, while the test itself plays the server and the clock. A test first reaches a
 * known state with startPlaying or startAvailable, then raises stream events and calls deliver to
 * hand them over, or lets time pass with runFor. Results are read from the trace, the calls
 * recorded on the stream and the counted events. Where the trace is compared whole, it is cleared
 * just before the step under test, or the start-up lines would fail the match.
 */
#include "VideoFixture.h"

#include "media/VideoPicture.h"
#include "utilities/GlobalConfig.h"

#include <gmock/gmock.h>

#include <ostream>

namespace roulette::test {
namespace {

using testing::ElementsAre;

class VideoSwitch : public VideoFixture {
protected:
    [[nodiscard]] bool loaderShown() const { return video->child<Clip>(QStringLiteral("videoLoaderMC"))->isVisible(); }
};

TEST_F(VideoSwitch, MetadataSendsVideoLoadedASecondLaterAndTheNextAvailabilityTickHidesTheLoader) {
    startPlaying();
    playWell();
    trace.clear();
    stream().sendMetaData();
    deliver();
    EXPECT_THAT(trace, ElementsAre("[VIDEO] META DATA RECEIVED"));
    EXPECT_TRUE(video->streamAvailable());
    EXPECT_EQ(count(events::kVideoMetaDataReceived), 1u);
    // 999 ms and then 1 ms pin the event to one full second after the metadata.
    runFor(999);
    EXPECT_EQ(count(events::kVideoLoaded), 0u);
    runFor(1);
    EXPECT_EQ(count(events::kVideoLoaded), 1u);
    // 1000 + 8999 = 9999 ms have now run, so the loader is still up; the next millisecond
    // completes the ten seconds and hides it.
    runFor(8999);
    EXPECT_TRUE(loaderShown());
    runFor(1);
    EXPECT_FALSE(loaderShown());
    runFor(30000);
    EXPECT_EQ(count(events::kVideoLoaded), 1u);
    EXPECT_THAT(stream().plays(), ElementsAre("high"));
}

TEST_F(VideoSwitch, ASilentStreamIsSteppedDownEveryTenSecondsFromLowBackToHigh) {
    startPlaying();
    // Play starts at high, so the first silent tick gives med. The step after low wraps to high,
    // and the fourth shows that the cycle goes on.
    const std::vector<std::string> expected{"med", "low", "high", "med"};
    for (std::size_t step = 0; step < expected.size(); ++step) {
        runFor(10000);
        EXPECT_EQ(video->streamName(), expected[step]);
        EXPECT_EQ(stream().plays().back(), expected[step]);
        // Each silent tick sends one loaded event although no metadata came, so the count ends at
        // 4.
        EXPECT_EQ(count(events::kVideoLoaded), step + 1);
    }
    EXPECT_TRUE(traced("[VIDEO] STREAM NOT AVAILABLE... SWITCHING FEED"));
    EXPECT_TRUE(traced("[VIDEO] STREAM NOT AVAILABLE... RELOADING HIGH FEED"));
}

TEST_F(VideoSwitch, NoMetadataForTenSecondsAtTheLowStreamReloadsTheHighStream) {
    startPlaying();
    stream().raiseStatus(net_status::kPlayStreamNotFound);
    deliver();
    // These 5 seconds and the 5 below make up one ten-second tick; the new connection is accepted
    // between them and starts at low.
    runFor(5000);
    connection().acceptConnect();
    deliver();
    ASSERT_THAT(stream().plays(), ElementsAre("low"));
    stream().setTime(Seconds(4.5));
    trace.clear();
    runFor(5000);
    EXPECT_THAT(trace, ElementsAre("[VIDEO] SWITCHING STREAM: reloadCLEAR: false VIDEO QUALITY: auto",
                                   "[VIDEO] SWITCHING VIDEO: reloadINDEX: 2 FEED: high",
                                   "[VIDEO] STREAM NOT AVAILABLE... RELOADING HIGH FEED"));
    // The position of 4.5 s set above is carried over: the stream is paused, plays high, seeks
    // back to 4.5 and only then resumes.
    EXPECT_THAT(stream().calls(), ElementsAre("attach", "play low", "pause", "play high", "seek 4.5", "resume"));
    EXPECT_EQ(count(events::kVideoLoaded), 1u);
    EXPECT_TRUE(video->waiting());
}

TEST_F(VideoSwitch, UpAtTheHighStreamPlaysItAgainAndCountsItUnavailableUntilNewMetadata) {
    startAvailable();
    StreamReadings readings;
    // The delay expected at the end equals this 2 s buffer. The readings stay set across the
    // switch, so the delay of 0 in between comes from the lost availability.
    readings.bufferLength = Seconds(2);
    readings.currentFps = 25;
    stream().setReadings(readings);
    stream().setTime(Seconds(12.5));
    trace.clear();
    video->switchStream("up");
    // High is already the top, so going up keeps index 2 and plays the same stream again.
    EXPECT_THAT(trace, ElementsAre("[VIDEO] SWITCHING STREAM: upCLEAR: false VIDEO QUALITY: auto",
                                   "[VIDEO] SWITCHING VIDEO: upINDEX: 2 FEED: high"));
    EXPECT_THAT(stream().calls(), ElementsAre("attach", "play high", "pause", "play high", "seek 12.5", "resume"));
    EXPECT_EQ(video->streamName(), "high");
    EXPECT_FALSE(video->streamAvailable());
    EXPECT_EQ(video->delay(), std::chrono::seconds(0));
    EXPECT_FALSE(video->mouseEnabled());
    stream().sendMetaData();
    deliver();
    EXPECT_EQ(video->delay(), std::chrono::seconds(2));
}

TEST_F(VideoSwitch, TheBufferCeilingGrowsAsTheQualityFalls) {
    startAvailable();
    EXPECT_EQ(video->state().bufferCeiling(), 5);
    // From high, two steps down give 7 and 11; a third has nowhere to go and stays at 11, as does
    // a reload. Back at the top the ceiling is 4, not the 5 it had before any switch.
    const std::vector<std::pair<const char*, double>> steps{{"down", 7},    {"down", 11}, {"down", 11},
                                                            {"reload", 11}, {"up", 7},    {"up", 4}};
    for (const auto& [kind, ceiling] : steps) {
        video->switchStream(kind);
        EXPECT_EQ(video->state().bufferCeiling(), ceiling) << kind;
    }
}

TEST_F(VideoSwitch, ClearReplacesTheStreamAndThePicture) {
    startAvailable();
    // Two rows of 8 bytes, at 4 bytes a pixel, make the 16 bytes.
    auto pixels = std::make_shared<const std::vector<std::uint8_t>>(16, 0xff);
    stream().sendFrame(VideoFrame{2, 2, 8, pixels, std::chrono::milliseconds(40)});
    deliver();
    ASSERT_FALSE(video->video()->picture().isNull());
    // Taken before the switch, because stream() afterwards gives the new stream; its expiry proves
    // that the old one was released.
    const OwnerToken old = stream().token();
    video->switchStream("down", true);
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(video->video()->picture().isNull());
    EXPECT_EQ(connection().streamsMade(), 2u);
    // The new stream's record has no pause, seek or resume: with clear set, the old position is
    // not carried over.
    EXPECT_THAT(stream().calls(), ElementsAre("attach", "play med"));
    EXPECT_TRUE(traced("[VIDEO] SWITCHING STREAM: downCLEAR: true VIDEO QUALITY: auto"));
}

TEST_F(VideoSwitch, UnderAFixedQualityASwitchReconnectsAndOnlyAReloadPlaysOnTheStream) {
    startAvailable();
    const std::string server = lastServer();
    GlobalConfig::VIDEO_QUALITY = "low";
    video->switchStream("reload");
    EXPECT_EQ(platform.videoConnectionsMade(), 1u);
    // The fixed quality is low, yet a reload repeats the stream that was playing.
    EXPECT_EQ(stream().plays().back(), "high");
    trace.clear();
    video->switchStream("down");
    EXPECT_THAT(trace,
                ElementsAre("[VIDEO] SWITCHING STREAM: downCLEAR: false VIDEO QUALITY: low",
                            "[VIDEO] CONNECTING TO VIDEO SERVER -- rtmp://" + server + "/live VIDEOSTREAM: high"));
    EXPECT_EQ(platform.videoConnectionsMade(), 2u);
    // The reconnecting switch also resets the global setting, so the fixed quality does not
    // outlast it.
    EXPECT_EQ(GlobalConfig::VIDEO_QUALITY, "auto");
}

struct QualityCase {
    const char* quality;
    const char* played;  // nullptr: nothing played
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QualityCase; without it a failing case would be printed as raw bytes.
void PrintTo(const QualityCase& c, std::ostream* out) {
    *out << c.quality;
}

class ForcedQuality : public VideoSwitch, public testing::WithParamInterface<QualityCase> {};

TEST_P(ForcedQuality, PlaysTheConfiguredStreamAndWaitsForItsMetadata) {
    startAvailable();
    GlobalConfig::VIDEO_QUALITY = GetParam().quality;
    trace.clear();
    video->forceVideoQuality();
    std::vector<std::string> expected{std::string("[VIDEO] CHANGING VIDEO QUALITY: ") + GetParam().quality};
    if (GetParam().played != nullptr) {
        expected.push_back(std::string("[VIDEO] PLAYING STREAM: ") + GetParam().played);
        EXPECT_EQ(stream().plays().back(), GetParam().played);
        EXPECT_EQ(video->streamName(), GetParam().played);
    } else {
        // The one play is the one from start-up. A quality that names no stream still makes the
        // video unavailable, as checked below.
        EXPECT_EQ(stream().plays().size(), 1u);
    }
    EXPECT_EQ(trace, expected);
    EXPECT_FALSE(video->streamAvailable());
    runFor(10000);
    EXPECT_EQ(count(events::kVideoLoaded), 2u);  // the first metadata's, then the silent stream's
}

// "auto" plays high, while "best" is no known quality and plays nothing.
INSTANTIATE_TEST_SUITE_P(VideoSwitch, ForcedQuality,
                         testing::Values(QualityCase{"low", "low"}, QualityCase{"med", "med"},
                                         QualityCase{"high", "high"}, QualityCase{"auto", "high"},
                                         QualityCase{"best", nullptr}));

}  // namespace
}  // namespace roulette::test
