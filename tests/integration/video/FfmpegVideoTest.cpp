// The FFmpeg video connection and stream against a real nginx-rtmp with a stream published by
// the ffmpeg command line, on loopback.
#include "integration/video/NginxRtmpServer.h"
#include "integration/video/RtmpConnectProxy.h"
#include "integration/video/TestStreamPublisher.h"
#include "media/ffmpeg/EventThreadHandoff.h"
#include "media/ffmpeg/FfmpegNetConnection.h"
#include "media/ffmpeg/FfmpegNetStream.h"
#include "media/ffmpeg/StreamDecoder.h"
#include "support/LoopbackTcpPeer.h"
#include "support/QtMessages.h"
#include "support/RefusingPort.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;
using ffmpeg::FfmpegNetConnection;
using ffmpeg::StreamDecoder;

class RecordingSurface : public VideoSurface {
public:
    void showFrame(const VideoFrame& frame) override { frames.push_back(frame); }
    void clear() override {}

    std::vector<VideoFrame> frames;
};

class FfmpegVideoTest : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    void TearDown() override {
        stream.reset();
        connection.reset();
        // Every decoder this test started has stopped.
        EXPECT_TRUE(waitUntil([] { return StreamDecoder::runningWorkers() == 0; }, 5s));
    }

    // Connects to `url` and waits for the connection's first status code.
    void connect(const std::string& url, const std::vector<std::string>& arguments = {"guid-1", "key-2"}) {
        connection = std::make_unique<FfmpegNetConnection>();
        connection->onStatus = [this](std::string_view code) { codes.emplace_back(code); };
        connection->connect(url, arguments);
        ASSERT_TRUE(waitUntil([this] { return !codes.empty(); }, 15s));
    }

    void play(const std::string& name, Seconds bufferTime = 1s, Seconds bufferMax = 5s) {
        stream = connection->createStream(bufferTime, bufferMax, kLargestPictureCeiling);
        stream->onStatus = [this](std::string_view code) {
            codes.emplace_back(code);
            if (code == net_status::kPlayStart) {
                firstPicture = Clock::now();
            }
        };
        stream->onMetaData = [this](const StreamMetadata& values) { metadata.push_back(values); };
        stream->attach(&surface);
        playCalled = Clock::now();
        stream->play(name);
    }

    [[nodiscard]] bool saw(std::string_view code) const {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    [[nodiscard]] bool waitFor(std::string_view code, std::chrono::milliseconds timeout = 15s) const {
        return waitUntil([this, code] { return saw(code); }, timeout);
    }
    [[nodiscard]] std::size_t indexOf(std::string_view code) const {
        return static_cast<std::size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin());
    }

    // No sound server here: the audio output stays silent, and Qt says so once per process.
    ExpectedQtWarning noSoundServer{"pa_context_connect"};
    NginxRtmpServer server;
    RecordingSurface surface;
    std::vector<std::string> codes;
    std::vector<StreamMetadata> metadata;
    std::unique_ptr<FfmpegNetConnection> connection;
    std::unique_ptr<NetStream> stream;
    Clock::time_point playCalled;
    Clock::time_point firstPicture;
};

TEST_F(FfmpegVideoTest, PlaysAPublishedStreamWithTheArgumentsOnTheWireAndItsReadings) {
    TestStreamPublisher publisher(server, "table");
    RtmpConnectProxy proxy(server.port());
    connect("rtmp://127.0.0.1:" + std::to_string(proxy.port()) + "/" + server.application());
    ASSERT_EQ(codes, std::vector<std::string>{net_status::kConnectSuccess});
    EXPECT_TRUE(connection->connected());

    play("table");
    ASSERT_TRUE(waitFor(net_status::kBufferFull));
    const auto full = Clock::now();
    EXPECT_LT(indexOf(net_status::kPlayStart), indexOf(net_status::kBufferFull));
    ASSERT_TRUE(waitUntil([this] { return surface.frames.size() >= 60; }, 10s));

    EXPECT_EQ(proxy.connectArguments(), (std::vector<std::vector<std::string>>{{"guid-1", "key-2"}}));
    ASSERT_EQ(metadata.size(), 1u);
    EXPECT_EQ(metadata[0].at("width"), "320");
    EXPECT_EQ(metadata[0].at("height"), "240");
    const VideoFrame& last = surface.frames.back();
    EXPECT_EQ(last.width, 320);
    EXPECT_EQ(last.height, 240);
    EXPECT_EQ(last.stride, 320 * 4);
    ASSERT_TRUE(last.pixels);
    EXPECT_EQ(last.pixels->size(), 320u * 4 * 240);
    EXPECT_GT(last.timestamp, surface.frames.front().timestamp);

    const StreamReadings readings = stream->readings();
    EXPECT_NEAR(readings.currentFps, 25, 6);
    EXPECT_GT(readings.bufferLength, Seconds(0.5));
    EXPECT_LT(readings.bufferLength, Seconds(2));
    EXPECT_GT(readings.bytesPerSecond, 1000);
    EXPECT_EQ(readings.droppedFrames, 0);
    EXPECT_EQ(readings.shownFrames, static_cast<std::int64_t>(surface.frames.size()));
    EXPECT_EQ(readings.shownTimestamp, last.timestamp);
    EXPECT_EQ(stream->time(), Seconds(last.timestamp));
    EXPECT_FALSE(saw(net_status::kBufferEmpty));

    std::cout << "first picture "
              << std::chrono::duration_cast<std::chrono::milliseconds>(firstPicture - playCalled).count()
              << " ms after play, buffer full after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(full - playCalled).count() << " ms\n";
}

TEST_F(FfmpegVideoTest, ANameTheServerDoesNotHaveIsStreamNotFoundOnAnOpenConnection) {
    connect(server.url());
    play("nothing");
    ASSERT_TRUE(waitFor(net_status::kPlayStreamNotFound));
    EXPECT_EQ(codes, (std::vector<std::string>{net_status::kConnectSuccess, net_status::kPlayStreamNotFound}));
    EXPECT_TRUE(connection->connected());
    EXPECT_TRUE(surface.frames.empty());
}

TEST_F(FfmpegVideoTest, ARefusedConnectionFails) {
    const RefusingPort refusing;
    connect("rtmp://127.0.0.1:" + std::to_string(refusing.port()) + "/live");
    EXPECT_EQ(codes, std::vector<std::string>{net_status::kConnectFailed});
    EXPECT_FALSE(connection->connected());
}

TEST_F(FfmpegVideoTest, AServerThatStopsClosesTheConnectionAndOnceBackANewConnectPlaysAgain) {
    auto publisher = std::make_unique<TestStreamPublisher>(server, "table");
    connect(server.url());
    play("table");
    ASSERT_TRUE(waitFor(net_status::kBufferFull));

    server.stop();
    ASSERT_TRUE(waitFor(net_status::kConnectClosed));
    EXPECT_FALSE(connection->connected());

    server.start();
    publisher = std::make_unique<TestStreamPublisher>(server, "table");
    codes.clear();
    surface.frames.clear();
    connect(server.url());
    ASSERT_EQ(codes, std::vector<std::string>{net_status::kConnectSuccess});
    play("table");
    ASSERT_TRUE(waitFor(net_status::kBufferFull));
    EXPECT_TRUE(waitUntil([this] { return !surface.frames.empty(); }));
}

TEST_F(FfmpegVideoTest, APublisherThatStopsStopsThePlayOnAnOpenConnectionAndOnceBackPlaysAgain) {
    auto publisher = std::make_unique<TestStreamPublisher>(server, "table");
    connect(server.url());
    play("table");
    ASSERT_TRUE(waitFor(net_status::kBufferFull));

    publisher->stop();
    ASSERT_TRUE(waitFor(net_status::kPlayStop));
    EXPECT_FALSE(saw(net_status::kConnectClosed));
    EXPECT_TRUE(connection->connected());

    publisher = std::make_unique<TestStreamPublisher>(server, "table");
    codes.clear();
    stream->play("table");
    ASSERT_TRUE(waitFor(net_status::kBufferFull));
    EXPECT_EQ(codes.front(), net_status::kPlayStart);
}

TEST_F(FfmpegVideoTest, CloseReturnsAtOnceAndNoPictureArrivesAfterIt) {
    TestStreamPublisher publisher(server, "table");
    connect(server.url());
    play("table");
    ASSERT_TRUE(waitUntil([this] { return surface.frames.size() >= 5; }));
    const auto codesBefore = codes.size();

    stream->close();  // returns without waiting for the worker
    const std::size_t shown = surface.frames.size();
    ASSERT_TRUE(waitUntil([] { return StreamDecoder::runningWorkers() == 0; }, 5s));
    // Delivers whatever the worker queued before it stopped.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.frames.size(), shown);
    EXPECT_EQ(codes.size(), codesBefore);
}

TEST_F(FfmpegVideoTest, CloseInterruptsAnOpenThatGetsNoAnswer) {
    // Accepts the TCP connection and never answers the handshake: the open blocks.
    LoopbackTcpPeer silent;
    connect(server.url());
    auto other = std::make_unique<FfmpegNetConnection>();
    other->connect("rtmp://127.0.0.1:" + std::to_string(silent.port()) + "/live", {});
    stream = other->createStream(1s, 5s, kLargestPictureCeiling);
    stream->play("table");
    ASSERT_TRUE(waitUntil([&silent] { return silent.connections() > 0 && !silent.received().empty(); }));

    stream->close();
    // Well before the open's own 10-second deadline.
    EXPECT_TRUE(waitUntil([] { return StreamDecoder::runningWorkers() == 0; }, 3s));
}

TEST_F(FfmpegVideoTest, AStreamHeldBackPastItsBufferMaximumDropsTheOldestPictures) {
    TestStreamPublisher publisher(server, "table");
    connect(server.url());
    play("table", 0.5s, 1.5s);
    ASSERT_TRUE(waitFor(net_status::kBufferFull));
    stream->pause();
    ASSERT_TRUE(waitUntil([this] { return stream->readings().droppedFrames > 0; }, 10s));
    const StreamReadings held = stream->readings();
    EXPECT_LE(held.bufferLength, Seconds(1.5));

    const std::size_t shown = surface.frames.size();
    stream->resume();
    EXPECT_TRUE(waitUntil([&] { return surface.frames.size() > shown + 10; }));
    EXPECT_LE(stream->readings().bufferLength, Seconds(1.5));
}

// A stream whose metadata tells when its timestamp zero was filmed: the buffer holds the lag
// from the camera, the time in transit included. The timeline here starts 300 ms before ffmpeg
// does, so the pictures seem to take that long and more to arrive: the picture on screen must
// still be the buffer time behind its filming, where a buffer that left the transit out would
// be that much later.
TEST_F(FfmpegVideoTest, AStreamThatTellsWhenItsPicturesWereFilmedIsShownTheBufferTimeBehindTheCamera) {
    const auto filmedZero = std::chrono::system_clock::now() - 300ms;
    const auto epochMs = std::chrono::duration_cast<std::chrono::milliseconds>(filmedZero.time_since_epoch()).count();
    TestStreamPublisher publisher(server, "table", {{kTimelineEpochMetadata, std::to_string(epochMs)}});
    connect(server.url());
    play("table");
    ASSERT_TRUE(waitFor(net_status::kBufferFull));
    ASSERT_TRUE(waitUntil([this] { return surface.frames.size() >= 50; }, 10s));

    ASSERT_EQ(metadata.size(), 1u);
    EXPECT_EQ(metadata[0].at(kTimelineEpochMetadata), std::to_string(epochMs));
    const auto behind = std::chrono::system_clock::now() - (filmedZero + surface.frames.back().timestamp);
    const Seconds lag = behind;
    // The fill margin over the buffer time, one picture's interval and the event loop's slack.
    EXPECT_NEAR(lag.count(), Seconds(Seconds(1) + ffmpeg::FfmpegNetStream::kFillMargin).count(), 0.25);
    EXPECT_NEAR(stream->readings().bufferLength.count(), lag.count(), 0.25);
}

// An event thread that does nothing for two seconds (a phone busy elsewhere) while 50 pictures
// are decoded: at most the few on their way wait for it, and the rest are never handed over, so
// they cannot pile up in memory nor in a lag the buffer does not see.
TEST_F(FfmpegVideoTest, AnEventThreadThatFallsBehindIsHandedNoMoreThanTheMostPicturesInFlight) {
    TestStreamPublisher publisher(server, "table");
    QObject receiver;
    auto handoff = std::make_shared<ffmpeg::EventThreadHandoff>(&receiver);
    int pictures = 0;
    ffmpeg::DecoderOutput output;
    output.metadata = [](const StreamMetadata&) {};
    output.picture = [&pictures](const VideoFrame&) { ++pictures; };
    output.audio = [](const ffmpeg::AudioChunk&) {};
    output.ended = [](ffmpeg::StreamEnd) {};
    auto decoder = std::make_unique<StreamDecoder>(server.url() + "/table", std::vector<std::string>{}, 1s,
                                                   kLargestPictureCeiling, handoff, output);
    ASSERT_TRUE(waitUntil([&pictures] { return pictures > 0; }));

    std::this_thread::sleep_for(2s);
    const int before = pictures;
    QCoreApplication::sendPostedEvents();
    // A picture or two may be decoded while the queued ones are taken.
    EXPECT_LE(pictures - before, StreamDecoder::kMostPicturesInFlight + 2);
    EXPECT_GT(pictures, before);
    EXPECT_TRUE(waitUntil([&] { return pictures > before + 25; }));
    handoff->cut();
    decoder.reset();
}

// A network that stalls, then delivers what it held in one burst: the stream runs dry, fills
// again and drops the rest of the backlog, so its lag comes back to the buffer time instead of
// keeping the stall for the rest of the play.
TEST_F(FfmpegVideoTest, AStallThenABurstLeavesTheLagAtTheBufferTime) {
    TestStreamPublisher publisher(server, "table");
    RtmpConnectProxy proxy(server.port());
    connect("rtmp://127.0.0.1:" + std::to_string(proxy.port()) + "/" + server.application());
    play("table");
    ASSERT_TRUE(waitFor(net_status::kBufferFull));
    ASSERT_TRUE(waitUntil([this] { return surface.frames.size() >= 10; }));

    proxy.hold();
    ASSERT_TRUE(waitFor(net_status::kBufferEmpty));
    // Three seconds of pictures held back: far past what the buffer holds.
    const auto stalled = Clock::now();
    (void)waitUntil([&] { return Clock::now() - stalled >= 3s; }, 4s);
    const std::size_t before = surface.frames.size();
    proxy.release();
    ASSERT_TRUE(waitUntil([&] { return surface.frames.size() >= before + 25; }, 10s));

    const StreamReadings readings = stream->readings();
    EXPECT_GT(readings.droppedFrames, 0);
    EXPECT_LE(readings.bufferLength,
              Seconds(1) + ffmpeg::FfmpegNetStream::kFillMargin + ffmpeg::PlayoutBuffer::kCatchUpMargin);
    EXPECT_GE(readings.bufferLength, Seconds(0.5));
}

}  // namespace
}  // namespace roulette::test
