#pragma once

#include "platform/Lifetime.h"
#include "platform/NetConnection.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace roulette {

// A NetStream for tests. It records what its owner asks of it, in order (`calls()`: "attach",
// "detach", "play NAME", "pause", "resume", "seek SECONDS", "close"); the test plays the
// server with `raiseStatus`, `sendMetaData` and `sendFrame`, each delivered through the
// Scheduler on a later turn and dropped when the stream was closed in between, and sets
// what the stream measures with `setReadings` and `setTime`. A closed stream reads zero.
class FakeNetStream : public NetStream {
public:
    FakeNetStream(Scheduler& clock, Seconds bufferTime, Seconds bufferMax, std::int64_t largestPicture)
        : scheduler(clock), buffering(bufferTime), bufferLimit(bufferMax), pictureLimit(largestPicture) {}
    FakeNetStream(const FakeNetStream&) = delete;
    FakeNetStream& operator=(const FakeNetStream&) = delete;

    void attach(VideoSurface* surface) override;
    void play(const std::string& name) override;
    void pause() override;
    void resume() override;
    void seek(Seconds time) override;
    [[nodiscard]] Seconds time() const override { return closed ? Seconds(0) : playTime; }
    void close() override;
    void setVolume(double volume) override { level = volume; }
    [[nodiscard]] StreamReadings readings() const override { return closed ? StreamReadings{} : measured; }

    void raiseStatus(const std::string& code);
    void sendMetaData(const StreamMetadata& values = {{"width", "640"}, {"height", "480"}});
    // The picture reaches the attached surface, if any.
    void sendFrame(const VideoFrame& frame);
    void setReadings(const StreamReadings& readings) { measured = readings; }
    void setTime(Seconds time) { playTime = time; }

    [[nodiscard]] const std::vector<std::string>& calls() const { return log; }
    // The names played, in order.
    [[nodiscard]] std::vector<std::string> plays() const;
    [[nodiscard]] bool isClosed() const { return closed; }
    [[nodiscard]] VideoSurface* surface() const { return shownOn; }
    [[nodiscard]] Seconds bufferTime() const { return buffering; }
    [[nodiscard]] Seconds bufferMax() const { return bufferLimit; }
    [[nodiscard]] std::int64_t largestPicture() const { return pictureLimit; }
    [[nodiscard]] double volume() const { return level; }
    [[nodiscard]] OwnerToken token() const { return lifetime.token(); }

private:
    void later(std::function<void()> notify);

    Scheduler& scheduler;
    Seconds buffering;
    Seconds bufferLimit;
    std::int64_t pictureLimit;
    VideoSurface* shownOn = nullptr;
    StreamReadings measured;
    Seconds playTime{0};
    double level = 1;
    bool closed = false;
    std::vector<std::string> log;
    Lifetime lifetime;
};

}  // namespace roulette
