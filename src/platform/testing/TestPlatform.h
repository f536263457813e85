#pragma once

#include "platform/FrameTicker.h"
#include "platform/Platform.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/FakeNetConnection.h"
#include "platform/testing/FakeXmlSocket.h"
#include "platform/testing/MemoryStorage.h"
#include "platform/testing/RecordingMessenger.h"
#include "platform/testing/RecordingSpeech.h"
#include "platform/testing/TestDevice.h"
#include "platform/testing/VirtualScheduler.h"

#include <cstddef>

namespace roulette {

// Every test implementation of the platform in one object, on one virtual clock. `platform()`
// hands them out as a Platform; sockets it makes are FakeXmlSockets, and the last one made
// stays reachable through `lastSocket()` while it lives. Video connections are made only by a
// platform asked for with `Video::Fake` (FakeNetConnections, the last one reachable through
// `lastVideoConnection()`); otherwise the client plays no video. Declared so that the clock
// outlives every service.
class TestPlatform {
public:
    TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    enum class Video { None, Fake };

    [[nodiscard]] Platform platform(Video withVideo = Video::None);

    // The last socket made through `platform().newSocket`, nullptr when none was made or it died.
    [[nodiscard]] FakeXmlSocket* lastSocket() const;
    [[nodiscard]] std::size_t socketsMade() const { return socketCount; }
    // The last video connection made, nullptr when none was made or it died.
    [[nodiscard]] FakeNetConnection* lastVideoConnection() const;
    [[nodiscard]] std::size_t videoConnectionsMade() const { return videoCount; }

    VirtualScheduler scheduler;
    FrameTicker frames;
    FakeHttpTransport http;
    MemoryStorage storage;
    RecordingMessenger messenger;
    TestDevice device;
    RecordingSpeech speech;

private:
    FakeXmlSocket* socket = nullptr;
    OwnerToken socketAlive;
    std::size_t socketCount = 0;
    FakeNetConnection* video = nullptr;
    OwnerToken videoAlive;
    std::size_t videoCount = 0;
};

}  // namespace roulette
