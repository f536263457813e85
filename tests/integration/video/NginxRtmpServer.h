#pragma once

#include "camera/RtmpServer.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace roulette::test {

// Debian's nginx with its RTMP module, on 127.0.0.1 and free ports (players', publishers'), run by the studio's own
// RtmpServer with its configuration in a temporary folder: one live application that refuses
// plays of unpublished names (StreamNotFound), tells players when a publisher starts or stops,
// starts players on a key frame, copies the publisher's metadata and drops publishers idle for
// 5 seconds. Logs at info. The port is nginx's own once it runs (RtmpServer waits for nginx's
// pid file, written after it bound the port, and tries another port if one was taken).
// Started by the constructor, stopped by the destructor; stop() and start() keep the port.
class NginxRtmpServer {
public:
    // Throws std::runtime_error when nginx or its module is missing or it does not start.
    explicit NginxRtmpServer(std::string application = "live");
    NginxRtmpServer(const NginxRtmpServer&) = delete;
    NginxRtmpServer& operator=(const NginxRtmpServer&) = delete;
    ~NginxRtmpServer();

    void start();
    // Stops nginx (SIGTERM, then SIGKILL after 5 s); its players and publishers are cut off.
    void stop();

    [[nodiscard]] std::uint16_t port() const { return listeningPort; }
    [[nodiscard]] const std::string& application() const { return app; }
    // "rtmp://127.0.0.1:<port>/<application>", where players play
    [[nodiscard]] std::string url() const;
    // Where publishers publish, on the other port.
    [[nodiscard]] std::string publishUrl() const;
    // The error log so far.
    [[nodiscard]] std::string log() const;
    // Spins the event loop until the log holds `fragment`.
    [[nodiscard]] bool waitForLog(const std::string& fragment,
                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;

private:
    // Starts nginx on `port` and `publishPort` (0: a free one); throws when it cannot.
    void startOn(std::uint16_t port, std::uint16_t publishPort);

    std::string app;
    QTemporaryDir folder;
    studio::RtmpServer server;
    std::uint16_t listeningPort = 0;
    std::uint16_t publishingPort = 0;
};

}  // namespace roulette::test
