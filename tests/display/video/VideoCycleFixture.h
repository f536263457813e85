#pragma once

#include "display/cycle/CycleFixture.h"

#include "VideoFixture.h"

#include <stdexcept>

namespace roulette::test {

// The laid-out shell of CycleFixture with live video: its video connects to the fake video
// server with the settings of kVideoSettings.
class VideoCycleFixture : public CycleFixture {
protected:
    void beforeLayout() override {
        platform.newVideoConnection = test.platform(TestPlatform::Video::Fake).newVideoConnection;
        documents["/player/games/assets/settings.xml"] = kVideoSettings;
    }

    [[nodiscard]] FakeNetStream& stream() const {
        FakeNetConnection* connection = test.lastVideoConnection();
        if (connection == nullptr || connection->lastStream() == nullptr) {
            throw std::runtime_error("no video stream");
        }
        return *connection->lastStream();
    }
    // The high stream attached and playing with these readings, its metadata sent.
    void play(const StreamReadings& readings) {
        FakeNetConnection* connection = test.lastVideoConnection();
        ASSERT_NE(connection, nullptr);
        connection->acceptConnect();
        test.scheduler.runPending();
        ASSERT_NE(connection->lastStream(), nullptr);
        stream().setReadings(readings);
        stream().sendMetaData();
        test.scheduler.runPending();
    }
};

}  // namespace roulette::test
