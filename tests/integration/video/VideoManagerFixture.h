#pragma once

#include "app/FreshProcess.h"
#include "media/VideoManager.h"
#include "media/VideoPicture.h"
#include "media/ffmpeg/FfmpegNetConnection.h"
#include "media/ffmpeg/StreamDecoder.h"
#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"
#include "support/QtMessages.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roulette::test {

// The video manager over the FFmpeg connection, with the Qt scheduler driving its timers, on a
// fresh process. Every decoder it started has stopped when the test ends.
class VideoManagerFixture : public ::testing::Test {
protected:
    explicit VideoManagerFixture(Seconds bufferTime) {
        qt.setVideoConnections([] { return std::make_unique<ffmpeg::FfmpegNetConnection>(); });
        platform = std::make_unique<Platform>(qt.platform());
        manager = std::make_unique<VideoManager>(*platform);
        manager->setupVideo(0, 0, bufferTime);
    }

    void TearDown() override {
        manager.reset();
        EXPECT_TRUE(waitUntil([] { return ffmpeg::StreamDecoder::runningWorkers() == 0; }, std::chrono::seconds(5)));
    }

    // Gives the manager its streams and a settings document naming `port` as its only server,
    // which starts the video.
    void start(const std::vector<std::string>& names, std::uint16_t port) {
        const std::string host = "127.0.0.1:" + std::to_string(port);
        pugi::xml_document settings;
        pugi::xml_node root = settings.append_child("settings");
        root.append_child("buffer_max").text().set("4");
        root.append_child("stream_waiting_time").text().set("5000");
        root.append_child("waiting_time").text().set("3000");
        root.append_child("videoservers").text().set(host.c_str());
        root.append_child("mainhub_videoservers").text().set(host.c_str());
        manager->streams(names);
        manager->videoSettings(settings);
    }

    [[nodiscard]] const QImage& picture() const { return manager->video()->picture(); }

    // Spins the event loop until the surface shows a picture other than the one it shows now.
    [[nodiscard]] bool newPicture(std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
        const qint64 before = picture().isNull() ? 0 : picture().cacheKey();
        return waitUntil([&] { return !picture().isNull() && picture().cacheKey() != before; }, timeout);
    }

    // Several pictures in a row: the picture flows rather than one stray frame arriving.
    [[nodiscard]] bool picturesFlow(std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
        for (int shown = 0; shown < 5; ++shown) {
            if (!newPicture(timeout)) {
                return false;
            }
        }
        return true;
    }

    // Fresh single instances first: the built-in texts and configuration, DEMO off.
    FreshProcess fresh;
    // No sound server here: the audio output stays silent, and Qt says so once per process.
    ExpectedQtWarning noSoundServer{"pa_context_connect"};
    QTemporaryDir storage;
    QtPlatform qt{QtPlatformOptions{{}, storage.path().toStdString(), {}}};
    std::unique_ptr<Platform> platform;
    std::unique_ptr<VideoManager> manager;
};

}  // namespace roulette::test
