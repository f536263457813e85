/*
 * Plays one live stream on the event thread. play() starts a decoder whose output comes back
 * through a handoff: pictures go into the playout buffer and sound into a queue. A single timer at
 * a time runs present(), which shows the picture that is due, releases the sound up to it and arms
 * the next timer. The session number, raised by stopDecoding(), makes late calls of an earlier
 * play do nothing. Listeners may close or destroy the stream from a status call, so the code
 * checks raise() before it goes on.
 */
#include "media/ffmpeg/FfmpegNetStream.h"

#include "media/ffmpeg/AudioOutput.h"
#include "media/ffmpeg/EventThreadHandoff.h"

#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace roulette::ffmpeg {
namespace {

constexpr std::chrono::seconds kReadingWindow{1};
// Sound further behind the picture than this is dropped rather than played late.
constexpr std::chrono::milliseconds kSoundLate{200};
// Longest span of sound kept while no picture releases it.
constexpr std::chrono::seconds kSoundHeld{6};

}  // namespace

FfmpegNetStream::FfmpegNetStream(Source from, Seconds fillTo, Seconds mostBehind, std::int64_t mostPixels)
    : source(std::move(from)),
      bufferTime(fillTo),
      largestPicture(mostPixels),
      buffer(fillTo + kFillMargin, mostBehind),
      receiver(new QObject()),
      audio(std::make_unique<AudioOutput>()) {}

FfmpegNetStream::~FfmpegNetStream() {
    stopDecoding();
}

void FfmpegNetStream::attach(VideoSurface* target) {
    surface = target;
}

void FfmpegNetStream::play(const std::string& name) {
    // Comes first: it raises the session number that decoderOutput() below captures for the new
    // play.
    stopDecoding();
    closed = false;
    started = false;
    pictureShown = false;
    shownCount = 0;
    shown = std::chrono::milliseconds(0);
    buffer.clear();
    sound.clear();
    shownTimes.clear();
    byteSamples.clear();
    // A new one for each play, since a handoff that was cut stays cut.
    handoff = std::make_shared<EventThreadHandoff>(receiver.get());
    decoder = std::make_unique<StreamDecoder>(source.url + "/" + name, source.arguments, bufferTime, largestPicture,
                                              handoff, decoderOutput());
    // An output that failed in an earlier play stays silent, so no sound is decoded for it.
    decoder->setAudioWanted(!audio->silent());
}

DecoderOutput FfmpegNetStream::decoderOutput() {
    // Each call checks that the stream is alive and still on the play that made the decoder.
    const auto current = [this, self = lifetime.token(), id = session] { return !self.expired() && id == session; };
    DecoderOutput output;
    output.metadata = [this, current](const StreamMetadata& values) {
        if (current()) {
            metadataReceived(values);
        }
    };
    output.picture = [this, current](VideoFrame picture) {
        if (current()) {
            pictureReceived(std::move(picture));
        }
    };
    output.audio = [this, current](AudioChunk chunk) {
        if (current()) {
            soundReceived(std::move(chunk));
        }
    };
    output.ended = [this, current](StreamEnd end) {
        if (current()) {
            ended(end);
        }
    };
    return output;
}

void FfmpegNetStream::stopDecoding() {
    if (handoff) {
        // Cut before the decoder goes, so nothing more is queued; tasks already queued are stopped
        // by the new session number below.
        handoff->cut();
        handoff.reset();
    }
    decoder.reset();
    // The pending timer will find its session out of date and do nothing. Left set, this flag
    // would keep schedulePresent() from ever arming one for the next play.
    presentArmed = false;
    ++session;
}

void FfmpegNetStream::pause() {
    // A timer already armed still fires, but the buffer gives no picture and no due time while
    // paused, so the chain of timers ends until resume() starts it again.
    buffer.pause();
}

void FfmpegNetStream::resume() {
    buffer.resume(Clock::now());
    schedulePresent();
}

void FfmpegNetStream::seek(Seconds) {}

Seconds FfmpegNetStream::time() const {
    return shown;
}

void FfmpegNetStream::close() {
    stopDecoding();
    closed = true;
    buffer.clear();
    sound.clear();
}

void FfmpegNetStream::setVolume(double volume) {
    audio->setVolume(volume);
}

StreamReadings FfmpegNetStream::readings() const {
    StreamReadings readings;
    // Before the first picture of a play the readings keep their defaults.
    if (!pictureShown && !started) {
        return readings;
    }
    const auto now = Clock::now();
    readings.bufferLength = buffer.length();
    // Filtered by age here because present() trims the list only when it shows a picture; in a
    // stall the rate thus falls to 0.
    readings.currentFps = static_cast<double>(
        std::count_if(shownTimes.begin(), shownTimes.end(), [now](auto at) { return now - at <= kReadingWindow; }));
    readings.droppedFrames = buffer.dropped();
    readings.shownFrames = shownCount;
    readings.shownTimestamp = shown;
    if (decoder && !byteSamples.empty()) {
        // From the latest sample a second old or older (or the first) to now.
        auto base = byteSamples.front();
        for (const auto& sample : byteSamples) {
            if (now - sample.first >= kReadingWindow) {
                base = sample;
            }
        }
        // With samples at 0, 0.5 and 1.2 s and now at 1.8 s, the base is the one at 0.5 s: 130000
        // bytes since then over 1.3 s read 100000 bytes per second.
        const Seconds span = now - base.first;
        if (span.count() > 0) {
            readings.bytesPerSecond = static_cast<double>(decoder->videoBytes() - base.second) / span.count();
        }
    }
    return readings;
}

bool FfmpegNetStream::raise(const char* code) {
    // Taken before the call, as the listener may destroy this stream; expired() is tested first so
    // that closed is not read from a dead object.
    const OwnerToken self = lifetime.token();
    if (onStatus) {
        onStatus(code);
    }
    return !self.expired() && !closed;
}

void FfmpegNetStream::metadataReceived(const StreamMetadata& values) {
    // The metadata comes just before the first picture: the buffer knows the timeline in time.
    if (const auto epoch = values.find(kTimelineEpochMetadata); epoch != values.end()) {
        char* end = nullptr;
        const long long epochMs = std::strtoll(epoch->second.c_str(), &end, 10);
        // Text without a leading number, and an epoch of 0 or less, set no timeline.
        if (end != epoch->second.c_str() && epochMs > 0) {
            const auto sinceZero = std::chrono::system_clock::now() -
                                   std::chrono::system_clock::time_point(std::chrono::milliseconds(epochMs));
            // Moves the epoch from the system clock to the buffer's clock: an epoch 5 s ago puts
            // timestamp zero 5 s before Clock::now().
            buffer.timeline(Clock::now() - std::chrono::duration_cast<Clock::duration>(sinceZero));
        }
    }
    if (onMetaData) {
        onMetaData(values);
    }
}

void FfmpegNetStream::pictureReceived(VideoFrame picture) {
    const auto now = Clock::now();
    // The decoder exists here: stopDecoding() drops it and changes the session together, so a call
    // from a stopped play does not get this far.
    byteSamples.emplace_back(now, decoder->videoBytes());
    // Drops the front only while the second sample is a full second old, so readings() keeps a
    // base that spans the whole window.
    while (byteSamples.size() > 2 && now - byteSamples[1].first >= kReadingWindow) {
        byteSamples.pop_front();
    }
    const bool first = !started;
    started = true;
    // Added before the statuses are raised, so a listener that asks for readings() finds this
    // picture counted. The change is kept so that Start is raised before Full.
    const auto change = buffer.add(std::move(picture), now);
    if (first && !raise(net_status::kPlayStart)) {
        return;
    }
    if (change == PlayoutBuffer::Change::Full && !raise(net_status::kBufferFull)) {
        return;
    }
    schedulePresent();
}

void FfmpegNetStream::soundReceived(AudioChunk chunk) {
    if (audio->silent()) {
        decoder->setAudioWanted(false);
        return;
    }
    // Sound waits for its picture; a stream without pictures cannot make it pile up.
    sound.push_back(std::move(chunk));
    while (sound.back().timestamp - sound.front().timestamp > kSoundHeld) {
        sound.pop_front();
    }
}

void FfmpegNetStream::releaseSound(std::chrono::milliseconds upTo) {
    while (!sound.empty() && sound.front().timestamp <= upTo) {
        // For a picture at 1000 ms, sound stamped 850 is played (850 + 200 >= 1000) and sound
        // stamped 750 is dropped.
        if (sound.front().timestamp + kSoundLate >= upTo) {
            audio->play(sound.front().samples);
        }
        sound.pop_front();
    }
    // play() may have just found that there is no device: the queue is then of no use and the
    // decoder can stop making sound.
    if (audio->silent()) {
        sound.clear();
        if (decoder) {
            decoder->setAudioWanted(false);
        }
    }
}

void FfmpegNetStream::ended(StreamEnd end) {
    // Stops before any status is raised, so a listener can call play() at once without this ending
    // undoing it. The armed timer goes stale too and shows no more held pictures.
    stopDecoding();
    if (end == StreamEnd::NotFound) {
        (void)raise(net_status::kPlayStreamNotFound);
    } else if (end == StreamEnd::Stopped) {
        (void)raise(net_status::kPlayStop);
    } else if (end == StreamEnd::Refused) {
        (void)raise(net_status::kPlayFailed);
    } else if (source.connectionLost) {
        // A copy: the connection's listener may destroy this stream.
        const auto tell = source.connectionLost;
        tell();
    }
}

void FfmpegNetStream::present() {
    // Cleared first, or schedulePresent() below would take this timer for one still pending.
    presentArmed = false;
    // May be empty-handed, when the timer fired early or the buffer moved its schedule; the next
    // timer is then simply armed again.
    auto taken = buffer.take(Clock::now());
    if (taken.picture) {
        const auto now = Clock::now();
        shown = taken.picture->timestamp;
        pictureShown = true;
        ++shownCount;
        shownTimes.push_back(now);
        while (!shownTimes.empty() && now - shownTimes.front() > kReadingWindow) {
            shownTimes.pop_front();
        }
        if (surface != nullptr) {
            surface->showFrame(*taken.picture);
        }
        // After the picture, so sound follows the picture clock; a paused or stalled picture holds
        // its sound back as well.
        releaseSound(shown);
    }
    if (taken.change == PlayoutBuffer::Change::Empty && !raise(net_status::kBufferEmpty)) {
        return;
    }
    schedulePresent();
}

void FfmpegNetStream::schedulePresent() {
    if (presentArmed || closed) {
        return;
    }
    const auto next = buffer.nextDue();
    if (!next) {
        return;
    }
    // An overdue picture gives 0, not a negative wait. The cast cuts 12.7 ms to 12, so the timer
    // can fire just before the due time.
    const auto wait = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(*next - Clock::now()),
                               std::chrono::milliseconds(0));
    presentArmed = true;
    QTimer::singleShot(wait, Qt::PreciseTimer, receiver.get(), [this, self = lifetime.token(), id = session] {
        if (!self.expired() && id == session) {
            present();
        }
    });
}

}  // namespace roulette::ffmpeg
