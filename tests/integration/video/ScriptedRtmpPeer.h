#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTcpServer;

namespace roulette::test {

// One RTMP message as a peer sends it: its type (8 audio, 9 video, 18 data) and timestamp.
struct RtmpMessage {
    int type = 0;
    std::uint32_t timestampMs = 0;
    QByteArray payload;
};

// The tags of an FLV file as RTMP messages, their timestamps moved on by `offsetMs`; empty
// when the file cannot be read.
[[nodiscard]] std::vector<RtmpMessage> flvMessages(const QString& path, std::uint32_t offsetMs = 0);

// `seconds` of a test picture of `size` at 25 frames a second in `codec` ("libx264", "flv1")
// as an FLV file made by the ffmpeg command line; throws std::runtime_error when it cannot.
void writeTestFlv(const QString& path, const char* codec, QSize size, int seconds);
// `frames` pictures of one flat colour of `size` at 25 frames a second in H.264, the first a
// key frame: cheap to make and to send at any size the encoder takes. Throws as writeTestFlv.
void writeFlatFlv(const QString& path, QSize size, int frames);

// An RTMP server of ours on 127.0.0.1 and a free port that plays a script to its players,
// for the faults a real server never makes on purpose. It answers the plain handshake, the
// connect and createStream commands, and a play with NetStream.Play.Start; then it sends the
// script's steps in order, each message when its timestamp is due (from the play's start).
// Runs on the test's event loop (spin it with waitUntil).
class ScriptedRtmpPeer {
public:
    struct Step {
        enum class Kind {
            Message,    // `message`, as one message in chunks of the current chunk size
            ChunkSize,  // a Set Chunk Size of `value` (any 32 bits); later chunks are cut to it
            Truncated,  // `message`'s header announcing its whole length, then only `value` bytes
            Close,      // an orderly end of the connection
            Silent,     // nothing more, the connection left open
        };
        Kind kind = Kind::Message;
        RtmpMessage message;
        std::uint32_t value = 0;

        [[nodiscard]] static Step chunkSize(std::uint32_t size) { return {Kind::ChunkSize, {}, size}; }
        [[nodiscard]] static Step truncated(RtmpMessage whole, std::uint32_t sent) {
            return {Kind::Truncated, std::move(whole), sent};
        }
        [[nodiscard]] static Step close() { return {Kind::Close, {}, 0}; }
        [[nodiscard]] static Step silent() { return {Kind::Silent, {}, 0}; }
    };

    // The script of the n-th play (0 first); plays past the last script get the last one.
    explicit ScriptedRtmpPeer(std::vector<std::vector<Step>> scripts);
    ScriptedRtmpPeer(const ScriptedRtmpPeer&) = delete;
    ScriptedRtmpPeer& operator=(const ScriptedRtmpPeer&) = delete;
    ~ScriptedRtmpPeer();

    [[nodiscard]] std::uint16_t port() const { return listeningPort; }
    // Plays that got their NetStream.Play.Start.
    [[nodiscard]] int plays() const { return started; }
    // Steps of all plays sent so far.
    [[nodiscard]] int stepsSent() const { return sent; }

    // Turns messages into steps of kind Message.
    [[nodiscard]] static std::vector<Step> messages(const std::vector<RtmpMessage>& list);

private:
    struct Session;

    std::unique_ptr<QTcpServer> server;
    std::vector<std::unique_ptr<Session>> sessions;
    std::vector<std::vector<Step>> scripts;
    std::uint16_t listeningPort = 0;
    int started = 0;
    int sent = 0;
};

}  // namespace roulette::test
