// A hostile RTMP server of ours that sends H.264 pictures far larger than any table's camera
// makes (8192 x 8192, 16000 x 16000, all stamped 0, or after a run of sane ones): the stream
// ends its play with "NetStream.Play.Failed" before such a picture is decoded or shown, the
// process's memory stays near where it was, and the video manager falls back to the next
// stream as it does for any stream that shows nothing.
#include "integration/video/FailingAllocations.h"
#include "integration/video/ScriptedRtmpPeer.h"
#include "integration/video/ScriptedVideoManagerFixture.h"
#include "media/VideoController.h"
#include "media/VideoManager.h"
#include "media/ffmpeg/FfmpegNetConnection.h"
#include "media/ffmpeg/StreamDecoder.h"
#include "platform/NetConnection.h"
#include "support/EventLoopWatch.h"
#include "support/QtMessages.h"
#include "support/WaitUntil.h"

#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;
using ffmpeg::FfmpegNetConnection;
using ffmpeg::StreamDecoder;
using Step = ScriptedRtmpPeer::Step;

constexpr std::int64_t kMiB = std::int64_t{1} << 20;
// Past this much more than at the start the play is given up: the test has seen the growth, and
// the machine is spared the rest of it.
constexpr std::int64_t kGivenUpAt = 1536 * kMiB;

std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0;
    std::int64_t resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Flat pictures of two huge sizes and three seconds of a sane 320 x 240 test picture, made once.
struct HugeMedia {
    QTemporaryDir folder;
    std::vector<RtmpMessage> huge8192;
    std::vector<RtmpMessage> huge16000;
    std::vector<RtmpMessage> sane;

    HugeMedia() {
        writeFlatFlv(folder.path() + "/8192.flv", QSize(8192, 8192), 2);
        writeFlatFlv(folder.path() + "/16000.flv", QSize(16000, 16000), 2);
        writeTestFlv(folder.path() + "/sane.flv", "libx264", QSize(320, 240), 3);
        huge8192 = flvMessages(folder.path() + "/8192.flv");
        huge16000 = flvMessages(folder.path() + "/16000.flv");
        sane = flvMessages(folder.path() + "/sane.flv");
    }
    static const HugeMedia& get() {
        static const HugeMedia media;
        return media;
    }
};

// The metadata and the H.264 decoder configuration, then the pictures `repeats` times over, 40 ms
// apart from `fromMs` or all stamped 0.
std::vector<Step> repeated(const std::vector<RtmpMessage>& flv, int repeats, bool stampedZero,
                           std::uint32_t fromMs = 0) {
    std::vector<RtmpMessage> head;
    std::vector<RtmpMessage> pictures;
    for (const RtmpMessage& message : flv) {
        const bool configuration = message.type == 9 && message.payload.size() > 1 && message.payload[1] == 0;
        (message.type == 18 || configuration ? head : pictures).push_back(message);
    }
    std::vector<RtmpMessage> list = head;
    for (int round = 0; round < repeats; ++round) {
        for (RtmpMessage picture : pictures) {
            picture.timestampMs = stampedZero ? 0 : fromMs + static_cast<std::uint32_t>(list.size() - head.size()) * 40;
            list.push_back(picture);
        }
    }
    return ScriptedRtmpPeer::messages(list);
}

std::vector<Step> then(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

class LargestPictureSurface : public VideoSurface {
public:
    void showFrame(const VideoFrame& frame) override {
        largest = std::max(largest, std::int64_t{frame.width} * frame.height);
        ++shown;
    }
    void clear() override {}

    std::int64_t largest = 0;
    int shown = 0;
};

struct Hostile {
    const char* name;
    std::vector<Step> (*script)(const HugeMedia&);
    bool sanePicturesFirst;
    std::int64_t largestPicture = kLargestPictureCeiling;  // what the settings let through
};

void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.name;
}

// An FFmpeg stream of our own connection playing a scripted server's stream, with what it
// raised, showed and the most memory the process held meanwhile.
class HugePictureStreamTest : public ::testing::Test {
protected:
    void TearDown() override {
        stream.reset();
        connection.reset();
        EXPECT_TRUE(waitUntil([] { return StreamDecoder::runningWorkers() == 0; }, 5s));
    }

    // Connects to `peer` and plays its stream, refusing pictures past `largestPicture`.
    void play(const ScriptedRtmpPeer& peer, std::int64_t largestPicture) {
        connection = std::make_unique<FfmpegNetConnection>();
        connection->onStatus = [this](std::string_view code) { codes.emplace_back(code); };
        connection->connect("rtmp://127.0.0.1:" + std::to_string(peer.port()) + "/live", {});
        ASSERT_TRUE(waitUntil([this] { return !codes.empty(); }, 10s));
        ASSERT_EQ(codes.front(), net_status::kConnectSuccess);
        stream = connection->createStream(1s, 5s, largestPicture);
        stream->onStatus = [this](std::string_view code) { codes.emplace_back(code); };
        stream->onMetaData = [this](const StreamMetadata&) { ++metadata; };
        stream->attach(&surface);
        before = residentBytes();
        most = before;
        stream->play("table");
    }

    // Spins the event loop until the play fails, or gives up past kGivenUpAt more memory or 15 s.
    [[nodiscard]] bool playFailed() {
        const bool ended = waitUntil(
            [this] {
                most = std::max(most, residentBytes());
                return failed() || most - before > kGivenUpAt;
            },
            15s);
        stream->close();
        return ended && failed();
    }
    [[nodiscard]] bool failed() const {
        return std::find(codes.begin(), codes.end(), net_status::kPlayFailed) != codes.end();
    }

    ExpectedQtWarning noSoundServer{"pa_context_connect"};
    std::unique_ptr<FfmpegNetConnection> connection;
    std::unique_ptr<NetStream> stream;
    std::vector<std::string> codes;
    LargestPictureSurface surface;
    int metadata = 0;
    std::int64_t before = 0;
    std::int64_t most = 0;
};

class HostileServer : public HugePictureStreamTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileServer, EndsThePlayAsFailedBeforeAHugePictureIsShownOrHeld) {
    const HugeMedia& media = HugeMedia::get();
    ASSERT_GT(media.huge8192.size(), 2u);
    ScriptedRtmpPeer peer({then(GetParam().script(media), {Step::silent()})});
    play(peer, GetParam().largestPicture);
    const bool failedInTime = playFailed();
    std::cout << "[ MEMORY   ] " << GetParam().name << ": " << (most - before) / kMiB << " MiB more at most\n";
    ASSERT_TRUE(failedInTime) << "the play went on";
    EXPECT_LT(most - before, 200 * kMiB);
    EXPECT_LE(surface.largest, GetParam().largestPicture);
    if (GetParam().sanePicturesFirst) {
        EXPECT_EQ(surface.largest, 320 * 240);
        EXPECT_EQ(metadata, 1);
    } else {
        // Nothing of the stream reached the player: it is a stream that never became available.
        EXPECT_EQ(surface.shown, 0);
        EXPECT_EQ(metadata, 0);
    }
}

// The decoder's thread cannot have the memory for a sane picture: the play fails, and the
// process goes on rather than ending on the exception.
TEST_F(HugePictureStreamTest, APictureWithNoMemoryForItFailsThePlayAndTheProcessGoesOn) {
    if (!FailingAllocations::available()) {
        GTEST_SKIP() << "AddressSanitizer keeps the allocator";
    }
    const HugeMedia& media = HugeMedia::get();
    ScriptedRtmpPeer peer({then(ScriptedRtmpPeer::messages(media.sane), {Step::silent()})});
    {
        // 320 x 240 at 4 bytes a pixel is 300 KiB.
        const FailingAllocations shortOfMemory(256 * 1024);
        play(peer, kLargestPictureCeiling);
        EXPECT_TRUE(playFailed()) << "the play went on";
        EXPECT_GT(FailingAllocations::refused(), 0);
    }
    EXPECT_EQ(surface.shown, 0);
    EXPECT_EQ(metadata, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, HostileServer,
    ::testing::Values(
        // 8192 x 8192 at 25 a second: 256 MiB a picture once decoded.
        Hostile{"Pictures8192", [](const HugeMedia& media) { return repeated(media.huge8192, 10, false); }, false},
        // The same all stamped 0: no time passes in the playout buffer.
        Hostile{"Pictures8192AllStampedZero", [](const HugeMedia& media) { return repeated(media.huge8192, 10, true); },
                false},
        // 16000 x 16000: a GiB a picture.
        Hostile{"Pictures16000", [](const HugeMedia& media) { return repeated(media.huge16000, 2, false); }, false},
        // Three seconds of a sane picture, then the huge ones on the same stream.
        Hostile{"Pictures8192AfterSaneOnes",
                [](const HugeMedia& media) {
                    return then(ScriptedRtmpPeer::messages(media.sane), repeated(media.huge8192, 10, false, 3000));
                },
                true},
        // A sane size, but past twice the 100 x 100 the settings announce.
        Hostile{"PicturesPastTheAnnouncedSize",
                [](const HugeMedia& media) { return ScriptedRtmpPeer::messages(media.sane); }, false, 200 * 200}),
    [](const ::testing::TestParamInfo<Hostile>& param) { return param.param.name; });

using HugePictureManagerTest = ScriptedVideoManagerFixture;

TEST_F(HugePictureManagerTest, AStreamOfHugePicturesFallsBackToTheNextStream) {
    const HugeMedia& media = HugeMedia::get();
    // The high stream's play gets the huge pictures, every later play the sane ones.
    ScriptedRtmpPeer peer({then(repeated(media.huge8192, 10, false), {Step::silent()}),
                           then(ScriptedRtmpPeer::messages(media.sane), {Step::silent()})});
    EventLoopWatch watch;
    start({"low", "med", "high"}, peer.port());
    ASSERT_TRUE(waitUntil([this] { return report.saw(net_status::kPlayFailed); }, 15s)) << "the play was not failed";
    EXPECT_EQ(manager->state().streamIndex(), VideoController::kHighIndex);

    // The availability tick finds no stream 10 seconds after the play, and steps down.
    ASSERT_TRUE(waitUntil([this] { return !picture().isNull(); }, 15s)) << "no picture after the fallback";
    EXPECT_EQ(picture().size(), QSize(320, 240));
    EXPECT_EQ(manager->state().streamIndex(), VideoController::kHighIndex - 1);
    EXPECT_EQ(peer.plays(), 2);
    EXPECT_TRUE(picturesFlow());
    EXPECT_LT(watch.longestGap(), 1s) << "the event thread was held";
}

}  // namespace
}  // namespace roulette::test
