/*
 * Holds received pictures until enough are there to play, then gives them out at the pace of their
 * timestamps. add() measures the lag, drops what is too much and starts play; the owner then waits
 * for nextDue() and calls take(), and running empty means filling again. due() turns a timestamp
 * into a clock time from one anchor pair, which must be set anew when play starts or the schedule
 * shifts.
 */
#include "media/ffmpeg/PlayoutBuffer.h"

#include <utility>

namespace roulette::ffmpeg {
namespace {

// A longer gap is taken for a hole in the stream, not for the time one picture lasts.
constexpr std::chrono::milliseconds kLongestInterval{1000};

std::size_t bytesOf(const VideoFrame& picture) {
    return picture.pixels ? picture.pixels->size() : 0;
}

}  // namespace

PlayoutBuffer::PlayoutBuffer(Seconds fillTo, Seconds mostBehind, Bounds most)
    : bufferTime(fillTo), bufferMax(mostBehind), bounds(most) {}

PlayoutBuffer::Change PlayoutBuffer::add(VideoFrame picture, Clock::time_point now) {
    // A timestamp that went back (the publisher started again) begins a new run of pictures:
    // those held from the old run are dropped and the buffer fills again.
    if (lastReceived && picture.timestamp < *lastReceived) {
        droppedCount += static_cast<std::int64_t>(pictures.size());
        // This also forgets the timeline, as its zero belonged to the old run.
        clear();
    }
    if (timelineZero) {
        // With timestamp zero at clock time T, a picture stamped 2000 ms that arrives at T + 2300
        // ms was 300 ms in transit.
        transit = now - (*timelineZero + std::chrono::duration_cast<Clock::duration>(picture.timestamp));
        // A negative transit, or one past the maximum, means the timeline cannot be relied on: it
        // is dropped and pictures are paced from their arrival instead.
        if (transit < Clock::duration::zero() || transit > bufferMax) {
            timelineZero.reset();
            transit = Clock::duration::zero();
        }
    }
    if (lastReceived) {
        const auto gap = picture.timestamp - *lastReceived;
        if (gap.count() > 0 && gap <= kLongestInterval) {
            interval = gap;
        }
    }
    lastReceived = picture.timestamp;
    heldBytes += bytesOf(picture);
    pictures.push_back(std::move(picture));
    // Past the maximum, or while playing past the catch-up margin (a late burst after a stall),
    // the oldest go: each burst would otherwise add its stall to the lag for good.
    const bool catchUp = playing && !paused && length() > bufferTime + kCatchUpMargin;
    if (length() > bufferMax || catchUp) {
        // Drops down to the buffer time, not just below the limit, and keeps the newest picture.
        while (pictures.size() > 1 && length() > bufferTime) {
            (void)takeOldest();
            ++droppedCount;
        }
        if (playing) {
            // Without a timeline, the old anchor would leave the new front due as late as before,
            // and the drop would not shorten the lag.
            anchor(now);
        }
    }
    const bool bounded = keepWithinBounds();
    // Reaching the bounds also starts play; otherwise a buffer too small for the buffer time would
    // never fill.
    if (!playing && (length() >= bufferTime || bounded)) {
        playing = true;
        anchor(now);
        return Change::Full;
    }
    return Change::None;
}

PlayoutBuffer::Taken PlayoutBuffer::take(Clock::time_point now) {
    Taken taken;
    if (!playing || paused) {
        return taken;
    }
    while (!pictures.empty() && due(pictures.front()) <= now) {
        // Only the latest due picture is given out: with pictures due at 100, 140 and 180 ms and
        // now at 150, the one at 140 is returned and the one at 100 counts as dropped.
        if (taken.picture) {
            ++droppedCount;
        }
        taken.picture = takeOldest();
    }
    if (taken.picture && pictures.empty()) {
        playing = false;
        taken.change = Change::Empty;
    }
    return taken;
}

std::optional<PlayoutBuffer::Clock::time_point> PlayoutBuffer::nextDue() const {
    if (!playing || paused || pictures.empty()) {
        return std::nullopt;
    }
    return due(pictures.front());
}

Seconds PlayoutBuffer::length() const {
    if (pictures.empty()) {
        // On a timeline the last picture's time in transit is still behind the camera.
        return transit;
    }
    // The last picture lasts one interval too: stamps 0, 40 and 80 with an interval of 40 and no
    // transit give 120 ms.
    return pictures.back().timestamp - pictures.front().timestamp + interval + transit;
}

void PlayoutBuffer::resume(Clock::time_point now) {
    if (paused && playing) {
        // Without a timeline the oldest picture is now due at once and the rest follow at their
        // pace. On a timeline the anchor stays put, so take() skips what fell due during the
        // pause.
        anchor(now);
    }
    paused = false;
}

void PlayoutBuffer::clear() {
    pictures.clear();
    heldBytes = 0;
    lastReceived.reset();
    timelineZero.reset();
    transit = Clock::duration::zero();
    // The pause, the drop count and the last interval outlive a clear.
    playing = false;
}

VideoFrame PlayoutBuffer::takeOldest() {
    VideoFrame oldest = std::move(pictures.front());
    pictures.pop_front();
    heldBytes -= bytesOf(oldest);
    return oldest;
}

bool PlayoutBuffer::keepWithinBounds() {
    bool dropped = false;
    while (pictures.size() > 1 && (pictures.size() > bounds.pictures || heldBytes > bounds.bytes)) {
        (void)takeOldest();
        ++droppedCount;
        dropped = true;
    }
    return dropped;
}

void PlayoutBuffer::anchor(Clock::time_point now) {
    if (timelineZero) {
        // On a timeline each picture is due one buffer time after it was filmed, whenever it
        // arrived.
        anchorTime = *timelineZero + std::chrono::duration_cast<Clock::duration>(bufferTime);
        anchorTimestamp = std::chrono::milliseconds(0);
        return;
    }
    anchorTime = now;
    anchorTimestamp = pictures.empty() ? std::chrono::milliseconds(0) : pictures.front().timestamp;
}

PlayoutBuffer::Clock::time_point PlayoutBuffer::due(const VideoFrame& picture) const {
    // An anchor of 10.000 s for stamp 500 makes the picture stamped 580 due at 10.080 s.
    return anchorTime + std::chrono::duration_cast<Clock::duration>(picture.timestamp - anchorTimestamp);
}

}  // namespace roulette::ffmpeg
