#include "platform/testing/TestPlatform.h"

#include <memory>

namespace roulette {

TestPlatform::TestPlatform() : frames(scheduler), http(scheduler), messenger(scheduler) {}

Platform TestPlatform::platform() {
    return Platform{scheduler,
                    frames,
                    http,
                    storage,
                    messenger,
                    device,
                    [this]() -> std::unique_ptr<XmlSocket> {
                        auto made = std::make_unique<FakeXmlSocket>(scheduler);
                        socket = made.get();
                        socketAlive = made->token();
                        ++socketCount;
                        return made;
                    },
                    // No video unless a test gives its own connections.
                    {}};
}

FakeXmlSocket* TestPlatform::lastSocket() const {
    return socketAlive.expired() ? nullptr : socket;
}

}  // namespace roulette
