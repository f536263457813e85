// The video manager over the FFmpeg connection against an RTMP server of ours that breaks the
// stream on purpose: a chunk cut short before the connection ends, chunk sizes far past any
// message, and a change of video codec in the middle of the stream. The manager must come
// through each one with its own status codes (the connection closed, the loading indicator
// shown, a new play) or go on playing, and never crash or hold the event thread.
#include "integration/video/ScriptedRtmpPeer.h"
#include "integration/video/ScriptedVideoManagerFixture.h"
#include "media/VideoLoader.h"
#include "media/VideoManager.h"
#include "media/ffmpeg/StreamDecoder.h"
#include "platform/NetConnection.h"
#include "support/EventLoopWatch.h"
#include "support/WaitUntil.h"

#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;
using ffmpeg::StreamDecoder;
using Step = ScriptedRtmpPeer::Step;

// Three seconds of H.264 and two of Sorenson H.263 of another size, made once for the suite.
struct TestMedia {
    QTemporaryDir folder;
    std::vector<RtmpMessage> h264;
    std::vector<RtmpMessage> h263;

    TestMedia() {
        writeTestFlv(folder.path() + "/h264.flv", "libx264", QSize(320, 240), 3);
        writeTestFlv(folder.path() + "/h263.flv", "flv1", QSize(176, 144), 2);
        h264 = flvMessages(folder.path() + "/h264.flv");
        h263 = flvMessages(folder.path() + "/h263.flv", 3000);
    }
    static const TestMedia& get() {
        static const TestMedia media;
        return media;
    }
};

std::vector<Step> plus(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// The first `count` messages (the metadata and the first pictures) and the rest.
std::vector<RtmpMessage> head(const std::vector<RtmpMessage>& list, std::size_t count) {
    return {list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size()))};
}
std::vector<RtmpMessage> tail(const std::vector<RtmpMessage>& list, std::size_t from) {
    return {list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())), list.end()};
}

// The metadata and the first pictures, then a picture's chunk that announces the whole picture
// and carries 5 bytes of it, then `end`.
std::vector<Step> truncatedThen(const TestMedia& media, Step end) {
    auto steps = ScriptedRtmpPeer::messages(head(media.h264, 40));
    steps.push_back(Step::truncated(media.h264.at(45), 5));
    steps.push_back(std::move(end));
    return steps;
}

// The H.264 stream with a Set Chunk Size of `size` after its first pictures.
std::vector<Step> chunkSizeMidStream(const TestMedia& media, std::uint32_t size) {
    auto steps = ScriptedRtmpPeer::messages(head(media.h264, 20));
    steps.push_back(Step::chunkSize(size));
    return plus(steps, plus(ScriptedRtmpPeer::messages(tail(media.h264, 20)), {Step::silent()}));
}

enum class Outcome {
    PlaysOn,     // the same play goes on showing pictures
    PlaysAgain,  // the connection closes, and a new play shows pictures
};

struct BrokenCase {
    const char* name;
    // The first play's script; every later play gets the whole H.264 stream.
    std::function<std::vector<Step>(const TestMedia&)> firstPlay;
    Outcome outcome;
    QSize lastPicture{320, 240};
};

class VideoManagerBrokenRtmp : public ScriptedVideoManagerFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(VideoManagerBrokenRtmp, ComesThroughWithItsStatusCodes) {
    const TestMedia& media = TestMedia::get();
    ASSERT_GT(media.h264.size(), 50u);
    ASSERT_GT(media.h263.size(), 25u);
    ScriptedRtmpPeer peer(
        {GetParam().firstPlay(media), plus(ScriptedRtmpPeer::messages(media.h264), {Step::silent()})});
    EventLoopWatch watch;
    start({"table", "table", "table"}, peer.port());
    ASSERT_TRUE(waitUntil([&] { return peer.plays() > 0; }, 15s)) << "the manager never played";

    if (GetParam().outcome == Outcome::PlaysOn) {
        EXPECT_TRUE(picturesFlow());
        ASSERT_TRUE(
            waitUntil([&] { return peer.stepsSent() >= static_cast<int>(GetParam().firstPlay(media).size()); }, 15s));
        EXPECT_TRUE(picturesFlow(5s)) << "no picture after the fault";
        EXPECT_EQ(peer.plays(), 1);
    } else {
        // A play that hears nothing more ends 10 seconds after its last packet.
        ASSERT_TRUE(waitUntil([&] { return report.saw(net_status::kConnectClosed); }, 25s));
        EXPECT_TRUE(manager->child<VideoLoader>(QStringLiteral("videoLoaderMC"))->isVisible());
        // The reconnection ticks every 5 seconds.
        ASSERT_TRUE(waitUntil([&] { return peer.plays() > 1; }, 15s)) << "no new play";
        EXPECT_TRUE(picturesFlow());
        EXPECT_FALSE(manager->videoClosed());
    }
    EXPECT_LT(watch.longestGap(), 1s) << "the event thread was held";
    EXPECT_EQ(picture().size(), GetParam().lastPicture);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, VideoManagerBrokenRtmp,
    ::testing::Values(
        // A picture's chunk announces the whole picture, a part follows, and the server leaves.
        BrokenCase{"TruncatedChunkThenClose",
                   [](const TestMedia& media) { return truncatedThen(media, Step::close()); }, Outcome::PlaysAgain},
        // The same, and the server stays quiet with the message unfinished.
        BrokenCase{"TruncatedChunkThenSilence",
                   [](const TestMedia& media) { return truncatedThen(media, Step::silent()); }, Outcome::PlaysAgain},
        // The largest chunk size a signed length holds: every later message comes in one chunk.
        BrokenCase{"HugeChunkSize", [](const TestMedia& media) { return chunkSizeMidStream(media, 0x7FFFFFFF); },
                   Outcome::PlaysOn},
        // A chunk size past the signed range is no size at all.
        BrokenCase{"ChunkSizePastTheSignedRange",
                   [](const TestMedia& media) { return chunkSizeMidStream(media, 0xFFFFFFFF); }, Outcome::PlaysAgain},
        // H.264 for three seconds, then Sorenson H.263 on the same stream: its pictures show.
        BrokenCase{"CodecChangeMidStream",
                   [](const TestMedia& media) {
                       return plus(ScriptedRtmpPeer::messages(media.h264),
                                   plus(ScriptedRtmpPeer::messages(media.h263), {Step::silent()}));
                   },
                   Outcome::PlaysOn, QSize(176, 144)}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

}  // namespace
}  // namespace roulette::test
