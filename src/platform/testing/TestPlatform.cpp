/*
 * Wires the test services into a Platform and remembers the newest socket and video connection
 * made through it. The factories capture `this`, so this object must outlive every use of them.
 * Whoever calls a factory owns the result; only a raw pointer and a token that tells whether it
 * still lives stay here.
 */
#include "platform/testing/TestPlatform.h"

#include <functional>
#include <memory>
#include <utility>

namespace roulette {

TestPlatform::TestPlatform() : frames(scheduler), http(scheduler), messenger(scheduler) {}

Platform TestPlatform::platform(Video withVideo) {
    // Stays empty unless fake video is asked for.
    std::function<std::unique_ptr<NetConnection>()> videoConnections;
    if (withVideo == Video::Fake) {
        videoConnections = [this]() -> std::unique_ptr<NetConnection> {
            auto made = std::make_unique<FakeNetConnection>(scheduler);
            video = made.get();
            videoAlive = made->token();
            ++videoCount;
            return made;
        };
    }
    return Platform{scheduler,
                    frames,
                    http,
                    storage,
                    messenger,
                    device,
                    speech,
                    [this]() -> std::unique_ptr<XmlSocket> {
                        auto made = std::make_unique<FakeXmlSocket>(scheduler);
                        socket = made.get();
                        socketAlive = made->token();
                        ++socketCount;
                        return made;
                    },
                    std::move(videoConnections)};
}

FakeNetConnection* TestPlatform::lastVideoConnection() const {
    return videoAlive.expired() ? nullptr : video;
}

FakeXmlSocket* TestPlatform::lastSocket() const {
    // The token is asked first because the pointer dangles once the socket is destroyed. An
    // earlier socket that still lives is not returned in its place.
    return socketAlive.expired() ? nullptr : socket;
}

}  // namespace roulette
