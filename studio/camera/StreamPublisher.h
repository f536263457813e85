#pragma once

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace roulette::studio {

// One live stream of the camera: on its own thread it scales each picture to the stream's
// size, encodes it as H.264 (low latency: no B-frames, a key frame every second) with the
// sound as AAC, and publishes both as FLV over RTMP. A lost or refused connection is tried
// again every second; what comes meanwhile is dropped. Timestamps are the camera's own, in
// milliseconds, so every stream carries the same timeline.
class StreamPublisher {
public:
    struct Settings {
        std::string url;  // rtmp://host:port/application/name
        // What the server lets this stream publish by, added to the URL as its query; a
        // secret, so never logged.
        std::string publishQuery;
        // Asked before each connection, on the publisher's thread: whether the server on the
        // URL's port may be published to (it is the studio's own); none: always.
        std::function<bool()> mayConnect;
        int width = 0;
        int height = 0;
        int videoBitRate = 0;  // bits per second
        int audioBitRate = 64000;
        int framesPerSecond = 25;
        int sampleRate = 44100;
        // When the camera's time zero was, in ms since 1970, so that a player can tell how far
        // behind the table each picture reaches it; sent in the stream's metadata
        // (kTimelineEpochMetadata; nothing sent while 0).
        std::int64_t timelineEpochMs = 0;
    };

    explicit StreamPublisher(Settings settings);
    ~StreamPublisher();
    StreamPublisher(const StreamPublisher&) = delete;
    StreamPublisher& operator=(const StreamPublisher&) = delete;

    // Queues a picture (RGB32, any size) for time `timestampMs` and the sound from sample
    // `firstSample` on. Never blocks: when the encoder lags a second behind, the oldest goes.
    void push(std::shared_ptr<const QImage> picture, std::int64_t timestampMs,
              std::shared_ptr<const std::vector<float>> sound, std::int64_t firstSample);
    // Whether the stream is connected and publishing.
    [[nodiscard]] bool publishing() const { return connected.load(); }

private:
    struct Item {
        std::shared_ptr<const QImage> picture;
        std::int64_t timestampMs = 0;
        std::shared_ptr<const std::vector<float>> sound;
        std::int64_t firstSample = 0;
    };
    class Session;

    void run();

    Settings settings;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Item> queue;
    bool stopping = false;  // under lock
    std::atomic<bool> interrupted{false};
    std::atomic<bool> connected{false};
    std::thread worker;
};

}  // namespace roulette::studio
