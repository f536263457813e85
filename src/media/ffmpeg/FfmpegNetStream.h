#pragma once

#include "media/ffmpeg/LaterDeleter.h"
#include "media/ffmpeg/PlayoutBuffer.h"
#include "media/ffmpeg/StreamDecoder.h"
#include "platform/Lifetime.h"
#include "platform/NetConnection.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace roulette::ffmpeg {

class AudioOutput;
class EventThreadHandoff;

// A NetStream that plays "<connection url>/<name>" with a StreamDecoder and shows its pictures
// through a PlayoutBuffer, at the pace of their timestamps, on the event thread.
//
// The buffer fills to the buffer time and kFillMargin over it before it plays, so that a full
// buffer reads at least the buffer time while it plays (pictures leave it one interval at a
// time): the lag the player is told, the reading cut to whole seconds, is then the buffer time
// and not one second less. Where the stream's metadata tells when its timestamp zero was
// filmed (kTimelineEpochMetadata), the buffer counts the time the pictures took to arrive as
// held: the lag from the camera to the screen is then the buffer time whatever the network
// adds, so a result delayed by the lag still meets its picture.
//
// Status codes: "NetStream.Play.Start" with the first picture of a play, "NetStream.Buffer.Full"
// when the buffer is filled (the first picture is shown then), "NetStream.Buffer.Empty"
// when the last picture held was shown; "NetStream.Play.StreamNotFound" when the server has no
// such stream; "NetStream.Play.Stop" when the server ends the play (its publisher went away)
// and the connection stays up; "NetStream.Play.Failed" when a picture has more than
// `largestPicture` pixels or no memory can be had for it: the play ends there, as a stream that
// shows nothing. When the server cannot be reached or goes away, the stream
// stops and its connection reports "NetConnection.Connect.Closed". Live streams cannot seek: seek() does
// nothing. pause() holds the picture; pictures go on arriving, within the buffer maximum.
// After close() nothing more is reported until a later play() starts the stream again.
class FfmpegNetStream final : public NetStream {
public:
    struct Source {
        std::string url;  // "rtmp://host/application"
        std::vector<std::string> arguments;
        std::function<void()> connectionLost;  // tells the connection that it ended
    };

    static constexpr std::chrono::milliseconds kFillMargin{150};

    FfmpegNetStream(Source source, Seconds bufferTime, Seconds bufferMax, std::int64_t largestPicture);
    FfmpegNetStream(const FfmpegNetStream&) = delete;
    FfmpegNetStream& operator=(const FfmpegNetStream&) = delete;
    ~FfmpegNetStream() override;

    void attach(VideoSurface* surface) override;
    void play(const std::string& name) override;
    void pause() override;
    void resume() override;
    void seek(Seconds time) override;
    [[nodiscard]] Seconds time() const override;
    void close() override;
    void setVolume(double volume) override;
    [[nodiscard]] StreamReadings readings() const override;

private:
    using Clock = PlayoutBuffer::Clock;

    void stopDecoding();
    [[nodiscard]] DecoderOutput decoderOutput();
    void pictureReceived(VideoFrame picture);
    void soundReceived(AudioChunk chunk);
    void metadataReceived(const StreamMetadata& values);
    void ended(StreamEnd end);
    void present();
    void schedulePresent();
    void releaseSound(std::chrono::milliseconds upTo);
    // Raises `code`; false when the stream was closed or destroyed meanwhile.
    [[nodiscard]] bool raise(const char* code);

    Source source;
    Seconds bufferTime;
    std::int64_t largestPicture;
    PlayoutBuffer buffer;
    LaterPtr<QObject> receiver;
    std::shared_ptr<EventThreadHandoff> handoff;
    std::unique_ptr<StreamDecoder> decoder;
    std::unique_ptr<AudioOutput> audio;
    std::deque<AudioChunk> sound;
    VideoSurface* surface = nullptr;
    std::uint64_t session = 0;  // one per play; late calls of an earlier play are ignored
    bool closed = true;
    bool started = false;
    bool presentArmed = false;
    bool pictureShown = false;
    std::int64_t shownCount = 0;  // pictures put on the surface in this play
    std::chrono::milliseconds shown{0};
    std::deque<Clock::time_point> shownTimes;                            // of the last second
    std::deque<std::pair<Clock::time_point, std::int64_t>> byteSamples;  // video bytes so far, at a time
    Lifetime lifetime;
};

}  // namespace roulette::ffmpeg
