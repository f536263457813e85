#pragma once

#include "platform/NetConnection.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace roulette::ffmpeg {

class EventThreadHandoff;

// Decoded sound: interleaved 16-bit stereo samples at kAudioSampleRate.
struct AudioChunk {
    std::chrono::milliseconds timestamp{0};
    std::vector<std::int16_t> samples;
};
inline constexpr int kAudioSampleRate = 48000;

// How a play ended without being stopped.
enum class StreamEnd {
    NotFound,  // the server has no stream of that name
    Stopped,   // the server ended the play (its publisher went away); the connection is up
    Lost,      // the connection failed to open or ended (server gone, refused, timed out)
    Refused,   // the stream sent a picture past the largest one accepted, or one with no memory for it
};

// What a decoder hands over. Each function runs on the event thread.
struct DecoderOutput {
    std::function<void(const StreamMetadata&)> metadata;
    std::function<void(VideoFrame)> picture;
    std::function<void(AudioChunk)> audio;
    std::function<void(StreamEnd)> ended;  // the last call of a decoder
};

// Plays one RTMP address on a worker thread of its own: libavformat opens
// "rtmp://host/application/name" with the connection arguments (as "S:" values of rtmp_conn)
// and reads packets straight away, without probing, taking streams as the FLV stream makes
// them; libavcodec decodes, libswscale turns pictures into 32-bit ARGB, libswresample turns
// sound into kAudioSampleRate stereo. Metadata (FLV onMetaData, with the picture's size) is handed over once, with the
// first picture. Every wait of the worker is interruptible: destroying the decoder returns at once,
// the worker stops within about 100 ms on its own and hands over nothing more.
//
// A picture of more than `largestPicture` pixels ends the play as Refused before anything of it
// is handed over: libavcodec is given the same limit (max_pixels), so it allocates nothing for
// such a picture, and a decoder that makes one anyway is caught before it is converted. Nothing
// the worker allocates throws out of it: memory that cannot be had ends the play as Refused.
class StreamDecoder {
public:
    // Pictures on their way to the event thread at most; further ones are skipped until it
    // catches up, so an event thread that falls behind neither piles up memory nor lag.
    static constexpr int kMostPicturesInFlight = 8;

    StreamDecoder(std::string url, std::vector<std::string> arguments, Seconds bufferTime, std::int64_t largestPicture,
                  std::shared_ptr<EventThreadHandoff> handoff, DecoderOutput output);
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;
    ~StreamDecoder();

    // Sound is decoded only while wanted (not where nothing can play it).
    void setAudioWanted(bool wanted);
    // Video bytes received so far.
    [[nodiscard]] std::int64_t videoBytes() const;

    // Worker threads not yet finished, in the whole process (stopped ones included).
    [[nodiscard]] static int runningWorkers();

    struct Shared;

private:
    std::shared_ptr<Shared> shared;
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    std::thread worker;
};

}  // namespace roulette::ffmpeg
