#pragma once

#include "platform/Lifetime.h"
#include "platform/NetConnection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roulette::ffmpeg {

class RtmpProbe;

// A NetConnection over libavformat's RTMP client.
//
// libavformat connects and plays in one open, so the connection holds no RTMP session of its
// own. connect("rtmp://host[:port]/application", arguments) checks that an RTMP server answers
// there (a TCP connect and the RTMP handshake) and reports "NetConnection.Connect.Success" or
// "NetConnection.Connect.Failed". Each stream's play() then opens
// "rtmp://host[:port]/application/name", which sends the RTMP connect command with the
// arguments (each one as a string, "S:" in rtmp_conn; arguments hold no blanks) and plays.
// When that open cannot reach the server, or the server ends the stream (it went away), the
// stream stops and the connection reports "NetConnection.Connect.Closed"; connected() is false
// from then on. close() of an open connection reports "NetConnection.Connect.Closed" too, even
// when a connect() follows at once. Streams outlive their connection unharmed.
class FfmpegNetConnection final : public NetConnection {
public:
    FfmpegNetConnection();
    FfmpegNetConnection(const FfmpegNetConnection&) = delete;
    FfmpegNetConnection& operator=(const FfmpegNetConnection&) = delete;
    ~FfmpegNetConnection() override;

    void connect(const std::string& url, const std::vector<std::string>& arguments) override;
    void close() override;
    [[nodiscard]] bool connected() const override { return state == State::Open; }
    [[nodiscard]] std::unique_ptr<NetStream> createStream(Seconds bufferTime, Seconds bufferMax,
                                                          std::int64_t largestPicture) override;

private:
    enum class State { Idle = 1, Connecting, Open };

    void probed(bool reached);
    void lost(std::uint64_t ofAttempt);
    // Reports `code` on a later turn, unless this connection is gone by then.
    void report(const char* code);

    std::string url;
    std::vector<std::string> arguments;
    std::unique_ptr<RtmpProbe> probe;
    State state = State::Idle;
    std::uint64_t attempt = 0;  // one per connect(); a stream of an earlier one cannot close this
    Lifetime lifetime;
};

}  // namespace roulette::ffmpeg
