// The video manager over the FFmpeg connection against a real nginx-rtmp with test streams
// published by the ffmpeg command line, on loopback, with the Qt scheduler driving its timers.
#include "display/TextField.h"
#include "integration/video/NginxRtmpServer.h"
#include "integration/video/RtmpConnectProxy.h"
#include "integration/video/TestStreamPublisher.h"
#include "integration/video/VideoManagerFixture.h"
#include "media/VideoLoader.h"
#include "media/VideoManager.h"
#include "media/VideoPicture.h"
#include "media/ffmpeg/FfmpegNetConnection.h"
#include "media/ffmpeg/StreamDecoder.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"
#include "support/QtMessages.h"
#include "support/WaitUntil.h"
#include "ui/Language.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;
using ffmpeg::StreamDecoder;

class VideoManagerRtmpTest : public VideoManagerFixture {
protected:
    VideoManagerRtmpTest() : VideoManagerFixture(Seconds(1.5)) {
        manager->application(server.application());
        for (const char* type : {events::kVideoMetaDataReceived, events::kVideoLoaded}) {
            manager->addEventListener(type, [this, type](const EventParams&) { raised.emplace_back(type); });
        }
        manager->addEventListener(events::kVideoStats, [this](const EventParams&) { ++checks; });
    }

    [[nodiscard]] int count(const std::string& type) const {
        return static_cast<int>(std::count(raised.begin(), raised.end(), type));
    }

    NginxRtmpServer server;
    std::vector<std::string> raised;  // but "VideoStats"
    int checks = 0;                   // "VideoStats"
};

TEST_F(VideoManagerRtmpTest, PlaysTheHighStreamWithItsIdentifiersAndReadsItsRateAndBuffer) {
    TestStreamPublisher publisher(server, "high");
    RtmpConnectProxy proxy(server.port());
    start({"low", "med", "high"}, proxy.port());
    const QString loading = QString::fromStdString(Language::getInstance().getProperty("loadingvideo"));
    ASSERT_FALSE(loading.isEmpty());
    EXPECT_EQ(manager->child<VideoLoader>(QStringLiteral("videoLoaderMC"))->text().text(), loading);

    ASSERT_TRUE(waitUntil([this] { return count(events::kVideoLoaded) > 0; }, 20s));
    EXPECT_EQ(raised, (std::vector<std::string>{events::kVideoMetaDataReceived, events::kVideoLoaded}));
    EXPECT_TRUE(manager->streamAvailable());
    EXPECT_FALSE(manager->videoClosed());
    EXPECT_EQ(manager->state().currentStream(), "high");
    ASSERT_TRUE(picturesFlow());
    EXPECT_EQ(picture().size(), QSize(320, 240));

    // The one play carried a new identifier, then a new unique key.
    const auto arguments = proxy.connectArguments();
    ASSERT_EQ(arguments.size(), 1u);
    ASSERT_EQ(arguments[0].size(), 2u);
    EXPECT_TRUE(std::regex_match(arguments[0][0], std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")))
        << arguments[0][0];
    EXPECT_TRUE(std::regex_match(arguments[0][1], std::regex("[0-9]{13}(0|0\\.[0-9]+)"))) << arguments[0][1];

    // The frame rate counts the pictures shown over the last second.
    ASSERT_TRUE(waitUntil([this] { return manager->fps() >= 19; }, 10s));
    EXPECT_LE(manager->fps(), 31);
    const Seconds buffer = manager->buffer();
    const std::chrono::seconds delay = manager->delay();
    EXPECT_GT(buffer, Seconds(0.5));
    EXPECT_LT(buffer, Seconds(2.5));
    EXPECT_EQ(delay, std::chrono::floor<std::chrono::seconds>(buffer));
    EXPECT_GT(manager->mbps(), 1000);
    EXPECT_EQ(manager->dframes(), 0);

    // Once settled, the buffer checks pass.
    ASSERT_TRUE(waitUntil([this] { return !manager->waiting(); }, 10s));
    const int settled = checks;
    ASSERT_TRUE(waitUntil([&] { return checks > settled + 1; }, 5s));
    EXPECT_FALSE(manager->downgradeCheck());
}

TEST_F(VideoManagerRtmpTest, RecoversOnceTheServerIsBackAfterItStoppedMidStream) {
    // One name for every quality: whichever stream a retry lands on is published.
    auto publisher = std::make_unique<TestStreamPublisher>(server, "table");
    start({"table", "table", "table"}, server.port());
    ASSERT_TRUE(waitUntil([this] { return count(events::kVideoLoaded) > 0; }, 20s));
    ASSERT_TRUE(picturesFlow());

    server.stop();
    ASSERT_TRUE(waitUntil([this] { return manager->videoClosed(); }, 10s));
    publisher.reset();
    server.start();
    publisher = std::make_unique<TestStreamPublisher>(server, "table");

    // Reconnection ticks every 5 seconds; a few of them may still find nothing.
    ASSERT_TRUE(waitUntil([this] { return count(events::kVideoLoaded) > 1; }, 30s));
    EXPECT_FALSE(manager->videoClosed());
    EXPECT_TRUE(picturesFlow());
}

TEST_F(VideoManagerRtmpTest, AMissingHighStreamFallsBackToTheLowStreamOfTheSameServer) {
    TestStreamPublisher publisher(server, "low");
    start({"low", "med", "high"}, server.port());
    EXPECT_EQ(manager->state().currentStream(), "high");

    // Not found, wrapped to the low stream, and played from the same server 5 seconds later. On
    // a slow machine the availability timer may first let the game go on without a picture
    // ("VideoLoaded" on the high stream): what counts is the low stream's pictures arriving.
    ASSERT_TRUE(waitUntil([this] { return count(events::kVideoMetaDataReceived) > 0; }, 30s));
    EXPECT_EQ(manager->state().streamIndex(), 0u);
    EXPECT_EQ(manager->state().currentStream(), "low");
    EXPECT_EQ(manager->state().server(), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_TRUE(picturesFlow());
}

TEST_F(VideoManagerRtmpTest, StopVideoEndsTheDecoderAndNoPictureFollows) {
    TestStreamPublisher publisher(server, "high");
    start({"low", "med", "high"}, server.port());
    ASSERT_TRUE(waitUntil([this] { return count(events::kVideoLoaded) > 0; }, 20s));
    ASSERT_TRUE(picturesFlow());
    ASSERT_GT(StreamDecoder::runningWorkers(), 0);

    manager->stopVideo();
    EXPECT_TRUE(manager->videoStopped());
    EXPECT_TRUE(picture().isNull());
    EXPECT_EQ(manager->buffer(), Seconds(0));
    EXPECT_EQ(manager->delay(), 0s);

    ASSERT_TRUE(waitUntil([] { return StreamDecoder::runningWorkers() == 0; }, 5s));
    // Delivers whatever the worker queued before it stopped.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(picture().isNull());
    EXPECT_EQ(count(events::kVideoLoaded), 1);
}

}  // namespace
}  // namespace roulette::test
