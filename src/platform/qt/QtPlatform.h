#pragma once

#include "platform/Platform.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace roulette {

class QtScheduler;
class QtHttpTransport;
class QtLocalStorage;
class QtLocalMessenger;
class QtDevice;
class QtSpeech;

struct QtPlatformOptions {
    std::string caFile;            // extra trusted CA certificates (PEM); empty: the system's only
    std::string storageDirectory;  // empty: the application's data directory
    std::map<std::string, std::string> launchParameters;
};

// Owns the Qt implementations of every platform service and hands them out as a Platform.
// Create it after the QApplication and destroy it before; it outlives every holder of its
// Platform. Each call of `newSocket` makes a fresh QtXmlSocket, over TLS verified against the
// CA file when GlobalConfig::SOCKET_TLS is on, plain otherwise.
class QtPlatform {
public:
    explicit QtPlatform(const QtPlatformOptions& options);
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;
    ~QtPlatform();

    [[nodiscard]] Platform platform();
    // The concrete services, for the app's own wiring (keys to the device, for one).
    [[nodiscard]] QtScheduler& scheduler() { return *schedulerService; }
    [[nodiscard]] QtDevice& device() { return *deviceService; }
    [[nodiscard]] QtLocalStorage& storage() { return *storageService; }
    // How `platform().newVideoConnection` makes a video connection (the video library sits
    // outside this layer, so the program sets it); empty: no video.
    void setVideoConnections(std::function<std::unique_ptr<NetConnection>()> make) {
        videoConnections = std::move(make);
    }

private:
    std::unique_ptr<QtScheduler> schedulerService;
    std::unique_ptr<FrameTicker> frames;
    std::unique_ptr<QtHttpTransport> http;
    std::unique_ptr<QtLocalStorage> storageService;
    std::unique_ptr<QtLocalMessenger> messenger;
    std::unique_ptr<QtDevice> deviceService;
    std::unique_ptr<QtSpeech> speech;
    std::function<std::unique_ptr<NetConnection>()> videoConnections;
    std::string caFile;
};

}  // namespace roulette
