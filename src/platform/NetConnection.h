#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace roulette {

// The status codes a video connection and its streams raise, as their texts.
namespace net_status {
inline constexpr const char* kConnectSuccess = "NetConnection.Connect.Success";
inline constexpr const char* kConnectClosed = "NetConnection.Connect.Closed";
inline constexpr const char* kConnectFailed = "NetConnection.Connect.Failed";
inline constexpr const char* kPlayStreamNotFound = "NetStream.Play.StreamNotFound";
inline constexpr const char* kPlayStart = "NetStream.Play.Start";
inline constexpr const char* kPlayStop = "NetStream.Play.Stop";
inline constexpr const char* kPlayFailed = "NetStream.Play.Failed";
inline constexpr const char* kBufferFull = "NetStream.Buffer.Full";
inline constexpr const char* kBufferEmpty = "NetStream.Buffer.Empty";
}  // namespace net_status

using Seconds = std::chrono::duration<double>;

// The most pixels a picture of any stream may have (2560 x 1440): a larger one fails the play.
inline constexpr std::int64_t kLargestPictureCeiling = std::int64_t{2560} * 1440;

// One decoded picture, 32-bit pixels 0xAARRGGBB in rows of `stride` bytes, shared read-only
// between the decoder and whoever shows it. `timestamp` is the picture's time in the stream.
struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;
    std::chrono::milliseconds timestamp{0};
};

// Where a stream's pictures go. Called on the event thread.
class VideoSurface {
public:
    virtual ~VideoSurface() = default;
    virtual void showFrame(const VideoFrame& frame) = 0;
    // Removes the picture shown.
    virtual void clear() = 0;
};

// The stream's metadata: name to text ("width", "height", "framerate", ...).
using StreamMetadata = std::map<std::string, std::string>;

// A metadata entry of a camera that films in real time: the wall-clock time (ms since 1970) of
// its timestamp zero, so a picture stamped t was filmed at that time + t.
inline constexpr const char* kTimelineEpochMetadata = "timeline_epoch_ms";

// What a stream measures while it plays; all zero before its first picture.
struct StreamReadings {
    // The live lag: video received and not yet shown, and, where the stream tells when its
    // pictures were filmed, the time they took to arrive.
    Seconds bufferLength{0};
    double currentFps = 0;  // pictures shown per second, over the last second
    std::int64_t droppedFrames = 0;
    std::int64_t shownFrames = 0;                 // pictures put on screen so far
    double bytesPerSecond = 0;                    // video bytes received per second, over the last second
    std::chrono::milliseconds shownTimestamp{0};  // stream time of the picture on screen
};

// One stream played over a connection. Every notification arrives on the event thread, on a
// later turn of the event loop than the call that caused it.
//
// Notifications:
// - onStatus(code): "NetStream.Play.Start" once the server plays the name, then
//   "NetStream.Buffer.Full" when the buffer time is reached and "NetStream.Buffer.Empty" when
//   it runs dry; "NetStream.Play.StreamNotFound" when the server has no stream of that name;
//   "NetStream.Play.Stop" when the server ends the play while the connection stays up (its
//   publisher went away); "NetStream.Play.Failed" when the stream sends what the client refuses
//   to play (a picture larger than it accepts, one it has no memory for); nothing more follows
//   until the next play();
// - onMetaData(values): the stream's metadata, once per play (before or with its first picture).
// After close() nothing more is reported and no picture reaches the surface.
class NetStream {
public:
    virtual ~NetStream() = default;

    // Pictures go to `surface` from now on (nullptr: nowhere). The surface outlives the stream
    // or is detached first.
    virtual void attach(VideoSurface* surface) = 0;
    // Plays `name` on the connection, replacing what played before.
    virtual void play(const std::string& name) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void seek(Seconds time) = 0;
    // The playback time of the picture on screen.
    [[nodiscard]] virtual Seconds time() const = 0;
    // Stops the stream for good; returns without waiting on the network.
    virtual void close() = 0;
    // 0 (silent) to 1.
    virtual void setVolume(double volume) = 0;
    [[nodiscard]] virtual StreamReadings readings() const = 0;

    std::function<void(std::string_view code)> onStatus;
    std::function<void(const StreamMetadata&)> onMetaData;
};

// A connection to a video server's application ("rtmp://host/application"), carrying extra
// connection arguments that travel with the connect request. Notifications arrive on the event
// thread, on a later turn than the call that caused them:
// - onStatus("NetConnection.Connect.Success") once connected; "NetConnection.Connect.Failed"
//   when the connect fails (refused, unreachable, rejected); "NetConnection.Connect.Closed"
//   when an established connection ends (the server went away; also after close() of a
//   connection that was open).
class NetConnection {
public:
    virtual ~NetConnection() = default;

    // Starts a connect; a pending or open connection is dropped first, without notifications.
    virtual void connect(const std::string& url, const std::vector<std::string>& arguments) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool connected() const = 0;
    // A stream on the open connection, buffering `bufferTime` before it plays and never more
    // than `bufferMax` behind live (older pictures are dropped and counted as dropped), whose
    // play fails at a picture of more than `largestPicture` pixels (kLargestPictureCeiling at most).
    [[nodiscard]] virtual std::unique_ptr<NetStream> createStream(Seconds bufferTime, Seconds bufferMax,
                                                                  std::int64_t largestPicture) = 0;

    std::function<void(std::string_view code)> onStatus;
};

}  // namespace roulette
