#pragma once

#include "app/FreshProcess.h"
#include "media/VideoManager.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "platform/testing/TestPlatform.h"
#include "utilities/Debug.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace roulette::test {

// The settings the tests start the video with: checks settle 3 s after a stream starts, a
// failed check is looked at again 2 s later, three main hub hosts.
inline constexpr const char* kVideoSettings = R"(<settings>
  <buffer_max>4</buffer_max>
  <stream_waiting_time>3000</stream_waiting_time>
  <waiting_time>2000</waiting_time>
  <videoservers>v1,v2</videoservers>
  <mainhub_videoservers demo="demohub" demoip="demodirect">h1,h2,h3</mainhub_videoservers>
  <idlelimit roulette="10"/>
</settings>)";

// A video manager on virtual time with fake video connections, streams "low", "med" and
// "high" of the application "live", a buffer time of 1 s; its trace lines and events are
// collected in order.
class VideoFixture : public testing::Test {
protected:
    VideoFixture() {
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) {
            if (line.starts_with("[VIDEO]")) {
                trace.push_back(line);
            }
        });
        video = std::make_unique<VideoManager>(services);
        video->streams({"low", "med", "high"});
        video->application("live");
        video->setupVideo(0, 0, Seconds(1));
        for (const char* name : {events::kVideoLoaded, events::kVideoStats, events::kVideoMetaDataReceived,
                                 events::kVideoClick, events::kVideoDoubleClick}) {
            video->addEventListener(name, [this, name](const EventParams&) { sent.emplace_back(name); });
        }
    }

    ~VideoFixture() override {
        video.reset();
        Debug::setSink(nullptr);
    }

    // Gives the settings document, which starts the video.
    void start(const char* settings = kVideoSettings) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(settings));
        video->videoSettings(document);
    }

    // Lets virtual time pass, running every timer and notification due in it.
    void runFor(std::int64_t ms) { static_cast<void>(platform.scheduler.advance(ms)); }
    void deliver() { static_cast<void>(platform.scheduler.runPending()); }

    [[nodiscard]] FakeNetConnection& connection() const {
        FakeNetConnection* last = platform.lastVideoConnection();
        if (last == nullptr) {
            throw std::runtime_error("no video connection");
        }
        return *last;
    }
    [[nodiscard]] FakeNetStream& stream() const {
        FakeNetStream* last = connection().lastStream();
        if (last == nullptr) {
            throw std::runtime_error("no video stream");
        }
        return *last;
    }
    // The server of the last connect request ("rtmp://SERVER/live").
    [[nodiscard]] std::string lastServer() const {
        const std::string& url = connection().connects().back().url;
        const std::string start = "rtmp://";
        return url.substr(start.size(), url.rfind('/') - start.size());
    }

    // The video started, connected, and its high stream attached.
    void startPlaying() {
        start();
        connection().acceptConnect();
        deliver();
    }
    // ... and sending its metadata, playing well (1 s buffered, 25 frames a second).
    void startAvailable() {
        startPlaying();
        playWell();
        stream().sendMetaData();
        deliver();
    }
    void playWell() const {
        StreamReadings readings;
        readings.bufferLength = Seconds(1);
        readings.currentFps = 25;
        stream().setReadings(readings);
    }

    [[nodiscard]] std::size_t count(const std::string& event) const {
        return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), event));
    }
    [[nodiscard]] bool traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
    // The trace lines from `from` on.
    [[nodiscard]] std::vector<std::string> traceFrom(std::size_t from) const {
        return {trace.begin() + static_cast<std::ptrdiff_t>(std::min(from, trace.size())), trace.end()};
    }

    FreshProcess fresh;
    TestPlatform platform;
    Platform services = platform.platform(TestPlatform::Video::Fake);
    std::vector<std::string> trace;
    std::vector<std::string> sent;
    std::unique_ptr<VideoManager> video;
};

}  // namespace roulette::test
