#pragma once

#include "platform/NetConnection.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace roulette::ffmpeg {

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
class PlayoutBuffer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kCatchUpMargin{250};
    enum class Change { None, Full, Empty };
    struct Taken {
        std::optional<VideoFrame> picture;  // the newest picture due, when one is
        Change change = Change::None;
    };

    PlayoutBuffer(Seconds fillTo, Seconds mostBehind);

    [[nodiscard]] Change add(VideoFrame picture, Clock::time_point now);
    // The picture to show at `now`; due pictures older than it count as dropped.
    [[nodiscard]] Taken take(Clock::time_point now);
    // When the next picture is due; none while filling, paused or empty.
    [[nodiscard]] std::optional<Clock::time_point> nextDue() const;
    // The time the pictures held cover; on a timeline, and the time the newest took to arrive.
    [[nodiscard]] Seconds length() const;
    [[nodiscard]] std::int64_t dropped() const { return droppedCount; }

    // Picture timestamp zero was filmed at `zero` (on this clock), until clear().
    void timeline(Clock::time_point zero) { timelineZero = zero; }

    void pause() { paused = true; }
    void resume(Clock::time_point now);
    // Forgets the pictures held (not counted as dropped) and the timeline, and fills again.
    void clear();

private:
    void anchor(Clock::time_point now);
    [[nodiscard]] Clock::time_point due(const VideoFrame& picture) const;

    Seconds bufferTime;
    Seconds bufferMax;
    std::deque<VideoFrame> pictures;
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
