#pragma once

#include "media/VideoSettings.h"
#include "platform/Lifetime.h"
#include "platform/NetConnection.h"
#include "platform/Timer.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roulette {

class EventDispatcher;
class VideoDisplay;
class VideoReport;
struct Platform;

// The live video's state machine: one connection to a video server and one stream on it, the
// choice of server and of stream (0 low, 1 medium, 2 high quality), and the timers that
// reconnect a lost connection, step down a silent stream and reconnect a lagging or stalled
// picture. It raises "VideoLoaded", "VideoStats" and "VideoMetaDataReceived" on `events`, and
// writes every step to the trace. Every timer repeats until stopped; starting one that runs
// keeps its period. Nothing is attached before the settings document has been given.
class VideoController {
public:
    static constexpr std::size_t kHighIndex = 2;
    // The live catch-up bound given to every stream, and the buffer that fails a check.
    static constexpr Seconds kBufferLimit{5};
    // A frame rate at or below this fails a check.
    static constexpr double kStalledFps = 5;
    static constexpr Milliseconds kReconnectPeriod{5000};
    static constexpr Milliseconds kAvailabilityPeriod{10000};
    static constexpr Milliseconds kCheckPeriod{1000};
    static constexpr Milliseconds kLoadedDelay{1000};

    VideoController(Platform& platform, EventDispatcher& events, VideoDisplay& display);
    ~VideoController();
    VideoController(const VideoController&) = delete;
    VideoController& operator=(const VideoController&) = delete;

    void streams(const std::vector<std::string>& names) { streamNames = names; }
    [[nodiscard]] const std::vector<std::string>& streams() const { return streamNames; }
    void application(const std::string& name) { applicationName = name; }
    [[nodiscard]] const std::string& application() const { return applicationName; }
    void bufferTime(Seconds time) { buffering = time; }
    [[nodiscard]] Seconds bufferTime() const { return buffering; }
    // Keeps the document, makes the settling and re-check timers and reads the buffer base and
    // the server list; connects nothing.
    void settings(const pugi::xml_document& document);
    [[nodiscard]] const pugi::xml_document& settings() const { return settingsDocument; }

    // Starts over on the high stream at a main hub server.
    void connectToMainHub();
    // Connects to `server` (on a demo table its direct host) with the stream at the index.
    void createConnection(const std::string& server, const std::string& application);
    // "down", "up" or (any other kind) "reload"; `clear` replaces the stream instead of
    // playing the new name on it.
    void switchStream(const std::string& kind, bool clear);
    // Plays the stream of the configured quality (VIDEO_QUALITY).
    void forceVideoQuality();
    // Stops the picture and the checks; the connection stays open.
    void stopVideo();
    void setVolume(double volume);
    // Where every status code goes as it is raised (nullptr: nowhere).
    void reportTo(VideoReport* report) { statusReport = report; }

    // The name of the stream at the index.
    [[nodiscard]] std::string streamName() const;
    [[nodiscard]] std::size_t streamIndex() const { return index; }
    [[nodiscard]] const std::string& currentStream() const { return current; }
    [[nodiscard]] const std::string& server() const { return serverHost; }
    // What the stream measures; all zero while no stream is available.
    [[nodiscard]] StreamReadings readings() const;
    // The base of the buffer check's trace; not-a-number before the settings.
    [[nodiscard]] double bufferCeiling() const { return ceiling; }

    [[nodiscard]] bool videoStopped() const { return stopped; }
    [[nodiscard]] bool videoClosed() const { return closed; }
    [[nodiscard]] bool streamAvailable() const { return available; }
    [[nodiscard]] bool waiting() const { return settling; }
    [[nodiscard]] bool downgradeCheck() const { return downgrading; }

    // The second argument of every connect request: the time in ms since 1970 followed by a
    // random fraction.
    [[nodiscard]] static std::string generateUniqueKey();

private:
    void connect(const std::string& url);
    void handleStatus(std::string_view code);
    void connectionSucceeded();
    void streamNotFound();
    void attachStream();
    void metaDataReceived();
    void reconnectTick();
    void availabilityTick();
    void checkTick();
    void recheckTick();
    void loadedTick();
    // Makes a stream on the open connection and attaches it; false without an open connection.
    bool openStream();
    void closeStream();
    // Closes and drops the connection without hearing from it again; true when it was open.
    bool dropConnection();
    void play(const std::string& name);
    [[nodiscard]] std::string nameAt(std::size_t at) const;
    [[nodiscard]] StreamReadings rawReadings() const;

    Platform& platform;
    EventDispatcher& dispatcher;
    VideoDisplay& display;
    VideoReport* statusReport = nullptr;
    std::vector<std::string> streamNames;
    std::string applicationName;
    Seconds buffering{2};
    pugi::xml_document settingsDocument;
    std::optional<VideoSettings> config;
    double ceiling;
    std::size_t index = 0;
    std::string current;
    std::string serverHost;
    std::string serverApplication;
    std::unique_ptr<NetConnection> connection;
    std::unique_ptr<NetStream> stream;
    bool stopped = false;
    bool closed = false;
    bool available = false;
    bool settling = false;
    bool downgrading = false;
    Timer reconnection;
    Timer availability;
    Timer check;
    Timer loaded;
    std::unique_ptr<Timer> settlingTimer;
    std::unique_ptr<Timer> recheck;
    Lifetime lifetime;
};

}  // namespace roulette
