#pragma once

#include <functional>
#include <memory>

namespace roulette {

class Scheduler;
class FrameTicker;
class HttpTransport;
class LocalStorage;
class LocalMessenger;
class Device;
class Speech;
class XmlSocket;
class NetConnection;

// The platform services one client runs on, handed to the objects that need them. The app
// fills it with the Qt implementations, tests with the test ones (TestPlatform). The
// referenced services outlive everything that holds this.
struct Platform {
    Scheduler& scheduler;
    FrameTicker& frames;
    HttpTransport& http;
    LocalStorage& storage;
    LocalMessenger& messenger;
    Device& device;
    // The voice that speaks results; may have none (`available` false).
    Speech& speech;
    // Makes a new game-channel socket.
    std::function<std::unique_ptr<XmlSocket>()> newSocket;
    // Makes a new video connection; may be empty where the client plays no video.
    std::function<std::unique_ptr<NetConnection>()> newVideoConnection;
};

}  // namespace roulette
