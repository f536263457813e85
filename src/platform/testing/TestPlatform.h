#pragma once

#include "platform/FrameTicker.h"
#include "platform/Platform.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/FakeXmlSocket.h"
#include "platform/testing/MemoryStorage.h"
#include "platform/testing/RecordingMessenger.h"
#include "platform/testing/TestDevice.h"
#include "platform/testing/VirtualScheduler.h"

#include <cstddef>

namespace roulette {

// Every test implementation of the platform in one object, on one virtual clock. `platform()`
// hands them out as a Platform; sockets it makes are FakeXmlSockets, and the last one made
// stays reachable through `lastSocket()` while it lives. Declared so that the clock outlives
// every service.
class TestPlatform {
public:
    TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    [[nodiscard]] Platform platform();

    // The last socket made through `platform().newSocket`, nullptr when none was made or it died.
    [[nodiscard]] FakeXmlSocket* lastSocket() const;
    [[nodiscard]] std::size_t socketsMade() const { return socketCount; }

    VirtualScheduler scheduler;
    FrameTicker frames;
    FakeHttpTransport http;
    MemoryStorage storage;
    RecordingMessenger messenger;
    TestDevice device;

private:
    FakeXmlSocket* socket = nullptr;
    OwnerToken socketAlive;
    std::size_t socketCount = 0;
};

}  // namespace roulette
