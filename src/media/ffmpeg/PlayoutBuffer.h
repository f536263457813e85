#pragma once

#include "platform/NetConnection.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace roulette::ffmpeg {

// The most pictures a PlayoutBuffer holds, by count and by their pixel bytes.
struct PlayoutBounds {
    std::size_t pictures = 250;                  // the buffer maximum of 5 s at 50 pictures a second
    std::size_t bytes = std::size_t{256} << 20;  // 18 pictures of 2560 x 1440 at 4 bytes a pixel
};

// The pictures received and not yet shown, and when each is due. It fills to the buffer time
// before it plays (Full), then hands out pictures at the pace of their timestamps until it runs
// dry (Empty), and fills again. Never more than the buffer maximum behind: past it, the oldest
// pictures are dropped to come back to the buffer time. While it plays, never more than
// kCatchUpMargin over the buffer time either: pictures that arrive in a burst after a stall are
// dropped the same way, so the lag stays at the buffer time and does not creep up with each
// stall.
//
// Where the stream tells when its pictures were filmed (timeline()), the time they took to
// arrive counts as held too, and each picture is due the buffer time after it was filmed: the
// lag from the camera to the screen is the buffer time whatever the network adds (up to the
// buffer time). A timeline that puts a picture's arrival before its filming or past the buffer
// maximum (the clocks disagree) is not used. Pure logic: the time is an argument.
//
// Whatever the timestamps say, it never holds more than Bounds::pictures pictures nor more than
// Bounds::bytes of them: past either, the oldest are dropped, and a buffer still filling plays
// what it holds. Timestamps that do not move on (all stamped 0) cover no time, and would
// otherwise pile up for good.
class PlayoutBuffer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kCatchUpMargin{250};
    enum class Change { None, Full, Empty };
    struct Taken {
        std::optional<VideoFrame> picture;  // the newest picture due, when one is
        Change change = Change::None;
    };
    using Bounds = PlayoutBounds;

    PlayoutBuffer(Seconds fillTo, Seconds mostBehind, Bounds most = {});

    [[nodiscard]] Change add(VideoFrame picture, Clock::time_point now);
    // The picture to show at `now`; due pictures older than it count as dropped.
    [[nodiscard]] Taken take(Clock::time_point now);
    // When the next picture is due; none while filling, paused or empty.
    [[nodiscard]] std::optional<Clock::time_point> nextDue() const;
    // The time the pictures held cover; on a timeline, and the time the newest took to arrive.
    [[nodiscard]] Seconds length() const;
    [[nodiscard]] std::int64_t dropped() const { return droppedCount; }
    [[nodiscard]] std::size_t pictureCount() const { return pictures.size(); }
    // The pixel bytes of the pictures held.
    [[nodiscard]] std::size_t bytes() const { return heldBytes; }

    // Picture timestamp zero was filmed at `zero` (on this clock), until clear().
    void timeline(Clock::time_point zero) { timelineZero = zero; }

    void pause() { paused = true; }
    void resume(Clock::time_point now);
    // Forgets the pictures held (not counted as dropped) and the timeline, and fills again.
    void clear();

private:
    void anchor(Clock::time_point now);
    VideoFrame takeOldest();
    // Drops the oldest past the count and byte bounds; true when one was dropped.
    bool keepWithinBounds();
    [[nodiscard]] Clock::time_point due(const VideoFrame& picture) const;

    Seconds bufferTime;
    Seconds bufferMax;
    Bounds bounds;
    std::deque<VideoFrame> pictures;
    std::size_t heldBytes = 0;
    std::chrono::milliseconds interval{40};  // between pictures, as last received
    std::optional<std::chrono::milliseconds> lastReceived;
    std::optional<Clock::time_point> timelineZero;
    Clock::duration transit{0};  // from filming to arrival of the newest picture, on a timeline
    bool playing = false;
    bool paused = false;
    Clock::time_point anchorTime;
    std::chrono::milliseconds anchorTimestamp{0};
    std::int64_t droppedCount = 0;
};

}  // namespace roulette::ffmpeg
