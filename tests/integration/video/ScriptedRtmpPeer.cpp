/*
 * Plays the server side of RTMP over a local TCP socket, and makes the FLV material to feed it.
 * Each accepted connection gets a Session, which works through the handshake, cuts the incoming
 * bytes into chunks, joins those into messages and answers the connect, createStream and play
 * commands. The play command picks a script and starts a timer that sends its steps as they fall
 * due. The sessions share the peer's scripts and its counts of plays and steps. The free functions
 * at the end have the ffmpeg program write an FLV file and turn its tags into messages for a
 * script.
 */
#include "integration/video/ScriptedRtmpPeer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <bit>
#include <cstring>
#include <map>
#include <stdexcept>

namespace roulette::test {
namespace {

// The size of C1, C2, S1 and S2; the single version byte of C0 and S0 comes on top.
constexpr int kHandshakeSize = 1536;
constexpr int kSetChunkSize = 1;
constexpr int kUserControl = 4;
constexpr int kCommand = 20;
// Both directions start at this size, and each changes only by its own Set Chunk Size.
constexpr int kDefaultChunkSize = 128;
// Messages go out this far ahead of their time, so the client's buffer fills at once.
constexpr std::uint32_t kLeadMs = 1000;

// Does not check the size, so callers do that first. The cast to unsigned char keeps a byte such
// as 0xFF from being widened to -1 and setting all the higher bits.
std::uint32_t bigEndian(const QByteArray& bytes, int at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

void putBigEndian(QByteArray& out, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// AMF0 values, enough for the commands of a play.
struct Amf0 {
    // Each method appends one value and returns the object, so a command is chained on a temporary
    // and its bytes read at the end of the same expression.
    QByteArray bytes;

    Amf0& string(const QByteArray& text) {
        bytes.append('\x02');
        putBigEndian(bytes, static_cast<std::uint32_t>(text.size()), 2);
        bytes.append(text);
        return *this;
    }
    Amf0& number(double value) {
        bytes.append('\x00');
        // An AMF0 number is a big-endian double, written as two halves because putBigEndian takes
        // 32 bits: 1.0 goes out as 3F F0 00 00, then four zero bytes.
        putBigEndian(bytes, static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value) >> 32), 4);
        putBigEndian(bytes, static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value)), 4);
        return *this;
    }
    Amf0& null() {
        bytes.append('\x05');
        return *this;
    }
    // An object of string properties.
    Amf0& object(const std::vector<std::pair<QByteArray, QByteArray>>& properties) {
        bytes.append('\x03');
        for (const auto& [key, value] : properties) {
            // Keys carry a length but no type marker; string() puts the marker before the value.
            putBigEndian(bytes, static_cast<std::uint32_t>(key.size()), 2);
            bytes.append(key);
            string(value);
        }
        // An empty key and the marker 9 end the object. The length is given because the literal
        // starts with zero bytes, which would otherwise end it at once.
        bytes.append("\x00\x00\x09", 3);
        return *this;
    }
};

// The command name and transaction id at the start of an AMF0 command; empty when unreadable.
std::pair<QByteArray, double> commandOf(const QByteArray& payload) {
    if (payload.size() < 3 || payload[0] != '\x02') {
        return {{}, 0};
    }
    const int length = static_cast<int>(bigEndian(payload, 1, 2));
    // After the name come a marker and eight bytes of number. For "play", of length 4, that takes
    // 16 bytes in all, with the marker at 7 and the number from 8.
    if (payload.size() < 3 + length + 9 || payload[3 + length] != '\x00') {
        return {{}, 0};
    }
    const std::uint64_t bits =
        (std::uint64_t{bigEndian(payload, 4 + length, 4)} << 32) | bigEndian(payload, 8 + length, 4);
    return {payload.mid(3, length), std::bit_cast<double>(bits)};
}

}  // namespace

// One client connection. The callbacks capture its address, so it must stay in place; the peer
// holds it by unique_ptr, and a growing list does not move it.
struct ScriptedRtmpPeer::Session {
    struct Incoming {
        std::uint32_t length = 0;
        int type = 0;
        QByteArray payload;
    };

    ScriptedRtmpPeer& peer;
    QTcpSocket* socket;
    QByteArray in;
    bool handshaken = false;
    bool c2Read = false;
    int inChunkSize = kDefaultChunkSize;
    std::uint32_t outChunkSize = kDefaultChunkSize;
    // Kept per chunk stream, because messages on different streams may interleave and shorter
    // headers reuse the length and type of the one before.
    std::map<int, Incoming> chunkStreams;
    const std::vector<Step>* script = nullptr;
    std::size_t next = 0;
    QElapsedTimer sincePlay;
    QTimer pacer;

    Session(ScriptedRtmpPeer& owner, QTcpSocket* client) : peer(owner), socket(client) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { received(); });
        QObject::connect(&pacer, &QTimer::timeout, &pacer, [this] { sendDue(); });
    }

    // Each stage falls through to the next, since one read may hold the end of the handshake and
    // the first commands together. What is incomplete stays in `in` for the next call.
    void received() {
        in += socket->readAll();
        if (!handshaken) {
            if (in.size() < 1 + kHandshakeSize) {
                return;
            }
            // S0, S1 with a zero version (no digest to check), S2 echoing C1.
            QByteArray answer(1, '\x03');
            answer.append(QByteArray(8, '\0'));
            answer.append(QByteArray(kHandshakeSize - 8, '\x5A'));
            answer.append(in.mid(1, kHandshakeSize));
            socket->write(answer);
            in.remove(0, 1 + kHandshakeSize);
            handshaken = true;
        }
        if (!c2Read) {
            if (in.size() < kHandshakeSize) {
                return;
            }
            // C2 is only counted off, so that the first chunk starts at the front of `in`.
            in.remove(0, kHandshakeSize);
            c2Read = true;
        }
        while (readChunk()) {
        }
    }

    // Takes one whole chunk off `in`; false when it is not all there yet.
    bool readChunk() {
        if (in.isEmpty()) {
            return false;
        }
        const int first = static_cast<unsigned char>(in[0]);
        const int format = first >> 6;
        int id = first & 0x3F;
        int at = 1;
        // The values 0 and 1 say that the id follows in one or two more bytes, low byte first: 1,
        // then 6 and 1, gives 64 + 6 + 256 = 326.
        if (id == 0 || id == 1) {
            const int extra = id == 0 ? 1 : 2;
            if (in.size() < 1 + extra) {
                return false;
            }
            id = 64 + static_cast<unsigned char>(in[1]) + (extra == 2 ? 256 * static_cast<unsigned char>(in[2]) : 0);
            at += extra;
        }
        static constexpr int kHeaderSize[] = {11, 7, 3, 0};
        if (in.size() < at + kHeaderSize[format]) {
            return false;
        }
        // Until the whole chunk is known to be there, length and type are worked out in locals. A
        // false return thus leaves `in` and the stream's fields as they were, and the chunk is
        // parsed again from its first byte.
        Incoming& stream = chunkStreams[id];
        std::uint32_t length = stream.length;
        int type = stream.type;
        bool extended = false;
        // Formats 0 to 2 begin with a three-byte time; all ones there means that four more bytes
        // follow the header. They are skipped, as the client's times are not used.
        if (format <= 2) {
            extended = bigEndian(in, at, 3) == 0xFFFFFF;
        }
        if (format <= 1) {
            length = bigEndian(in, at + 3, 3);
            type = static_cast<unsigned char>(in[at + 6]);
        }
        at += kHeaderSize[format] + (extended ? 4 : 0);
        // The last chunk of a message is shorter: 300 bytes at a chunk size of 128 come as 128,
        // 128 and 44.
        const int chunk = static_cast<int>(std::min<std::uint32_t>(
            static_cast<std::uint32_t>(inChunkSize), length - static_cast<std::uint32_t>(stream.payload.size())));
        if (in.size() < at + chunk) {
            return false;
        }
        stream.length = length;
        stream.type = type;
        stream.payload += in.mid(at, chunk);
        in.remove(0, at + chunk);
        if (static_cast<std::uint32_t>(stream.payload.size()) >= length) {
            const QByteArray message = stream.payload;
            // Cleared before the message is handled, so the next chunk on this stream starts a new
            // one; length and type stay for headers that leave them out.
            stream.payload.clear();
            handle(type, message);
        }
        return true;
    }

    void handle(int type, const QByteArray& payload) {
        if (type == kSetChunkSize && payload.size() >= 4) {
            // Handled before the next chunk is read, so the new size already holds for that chunk.
            inChunkSize = static_cast<int>(bigEndian(payload, 0, 4) & 0x7FFFFFFF);
            return;
        }
        if (type != kCommand) {
            return;
        }
        const auto [name, transaction] = commandOf(payload);
        if (name == "connect") {
            // The transaction id is sent back so that the client can match the result to its call.
            send(3, kCommand, 0, 0,
                 Amf0()
                     .string("_result")
                     .number(transaction)
                     .object({{"fmsVer", "FMS/3,0,1,123"}})
                     .object({{"level", "status"}, {"code", "NetConnection.Connect.Success"}})
                     .bytes);
        } else if (name == "createStream") {
            // The 1 is the stream id that the play status and the script's messages then carry.
            send(3, kCommand, 0, 0, Amf0().string("_result").number(transaction).null().number(1).bytes);
        } else if (name == "play") {
            // Event type 0, Stream Begin, followed by stream id 1.
            QByteArray begin("\x00\x00", 2);
            putBigEndian(begin, 1, 4);
            send(2, kUserControl, 0, 0, begin);
            send(5, kCommand, 1, 0,
                 Amf0()
                     .string("onStatus")
                     .number(0)
                     .null()
                     .object({{"level", "status"}, {"code", "NetStream.Play.Start"}, {"description", "Started."}})
                     .bytes);
            // Plays past the last script get the last one: with two scripts, the plays take 0, 1,
            // 1 and so on. The test for empty keeps size() - 1 from wrapping round.
            const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(peer.started),
                                                            peer.scripts.empty() ? 0 : peer.scripts.size() - 1);
            ++peer.started;
            script = peer.scripts.empty() ? nullptr : &peer.scripts[index];
            sincePlay.start();
            pacer.start(10);
            // Called directly so the first steps need not wait for a tick of the timer.
            sendDue();
        }
    }

    // One message in chunks: a type 0 header, then type 3 headers every `outChunkSize` bytes.
    // `announced` is the length the header gives; only `payload` follows.
    void send(int chunkStream, int type, std::uint32_t streamId, std::uint32_t timestampMs, const QByteArray& payload,
              std::uint32_t announced = 0) {
        QByteArray out;
        out.append(static_cast<char>(chunkStream));
        // Capped one below 0xFFFFFF, the mark of an extended timestamp, so that field is never
        // needed.
        putBigEndian(out, std::min<std::uint32_t>(timestampMs, 0xFFFFFE), 3);
        putBigEndian(out, announced != 0 ? announced : static_cast<std::uint32_t>(payload.size()), 3);
        out.append(static_cast<char>(type));
        // The stream id is the one header field sent low byte first.
        for (int i = 0; i < 4; ++i) {
            out.append(static_cast<char>((streamId >> (8 * i)) & 0xFF));
        }
        // A chunk size past what a signed number holds cuts nothing.
        const std::uint32_t cut = outChunkSize == 0 || outChunkSize > 0x7FFFFFFF ? 0x7FFFFFFF : outChunkSize;
        for (qsizetype at = 0; at < payload.size(); at += static_cast<qsizetype>(cut)) {
            if (at > 0) {
                // The top two bits make this a type 3 header; on chunk stream 6 the byte is 0xC6.
                out.append(static_cast<char>(0xC0 | chunkStream));
            }
            out.append(payload.mid(at, static_cast<qsizetype>(cut)));
        }
        socket->write(out);
    }

    void sendDue() {
        if (script == nullptr) {
            pacer.stop();
            return;
        }
        const auto elapsed = static_cast<std::uint32_t>(sincePlay.elapsed());
        while (next < script->size()) {
            const Step& step = (*script)[next];
            if (step.kind == Step::Kind::Message || step.kind == Step::Kind::Truncated) {
                // Only steps with a message wait. At the start those stamped up to 1000 ms go out
                // at once, and one stamped 1040 ms waits until 40 ms have passed. A waiting step
                // also holds back the steps after it.
                if (step.message.timestampMs > elapsed + kLeadMs) {
                    return;
                }
            }
            // Counted before the step runs, so Close and Silent count as sent too.
            ++next;
            ++peer.sent;
            const int chunkStream = step.message.type == 9 ? 6 : step.message.type == 8 ? 4 : 5;
            switch (step.kind) {
                case Step::Kind::Message:
                    send(chunkStream, step.message.type, 1, step.message.timestampMs, step.message.payload);
                    break;
                case Step::Kind::ChunkSize: {
                    QByteArray size;
                    putBigEndian(size, step.value, 4);
                    // Sent before outChunkSize changes, because this message itself is still cut
                    // to the old size.
                    send(2, kSetChunkSize, 0, 0, size);
                    outChunkSize = step.value;
                    break;
                }
                case Step::Kind::Truncated:
                    // With a payload of 5000 bytes and a value of 100, the header announces 5000
                    // and 100 follow.
                    send(chunkStream, step.message.type, 1, step.message.timestampMs,
                         step.message.payload.left(static_cast<qsizetype>(step.value)),
                         static_cast<std::uint32_t>(step.message.payload.size()));
                    break;
                case Step::Kind::Close:
                    pacer.stop();
                    // Qt still writes out what is queued before it closes, so the earlier steps
                    // are not cut off.
                    socket->disconnectFromHost();
                    return;
                case Step::Kind::Silent:
                    pacer.stop();
                    return;
            }
        }
        // The script is through; the connection stays open, as after Silent.
        pacer.stop();
    }
};

ScriptedRtmpPeer::ScriptedRtmpPeer(std::vector<std::vector<Step>> plays)
    : server(std::make_unique<QTcpServer>()), scripts(std::move(plays)) {
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("ScriptedRtmpPeer: cannot listen: " + server->errorString().toStdString());
    }
    listeningPort = server->serverPort();
    QObject::connect(server.get(), &QTcpServer::newConnection, server.get(), [this] {
        // One signal may stand for several waiting connections, so all are taken.
        while (QTcpSocket* client = server->nextPendingConnection()) {
            sessions.push_back(std::make_unique<Session>(*this, client));
        }
    });
}

ScriptedRtmpPeer::~ScriptedRtmpPeer() {
    // The sockets belong to the server, which is destroyed after the sessions. Their signals are
    // cut first so that none can call into a session that is gone.
    for (auto& session : sessions) {
        session->socket->disconnect();
        session->socket->abort();
    }
    server->close();
}

std::vector<ScriptedRtmpPeer::Step> ScriptedRtmpPeer::messages(const std::vector<RtmpMessage>& list) {
    std::vector<Step> steps;
    for (const RtmpMessage& message : list) {
        steps.push_back({Step::Kind::Message, message, 0});
    }
    return steps;
}

// FLV tag types and bodies are those of RTMP messages, so they are taken over unchanged.
std::vector<RtmpMessage> flvMessages(const QString& path, std::uint32_t offsetMs) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    std::vector<RtmpMessage> list;
    if (bytes.size() < 13 || !bytes.startsWith("FLV")) {
        return list;
    }
    int at = static_cast<int>(bigEndian(bytes, 5, 4)) + 4;  // the header, then the first tag size
    while (at + 11 <= bytes.size()) {
        const int type = static_cast<unsigned char>(bytes[at]) & 0x1F;
        const int size = static_cast<int>(bigEndian(bytes, at + 1, 3));
        // The fourth byte holds the top eight bits: 00 00 28 01 reads as 0x01000028.
        const std::uint32_t timestamp =
            bigEndian(bytes, at + 4, 3) | (std::uint32_t{static_cast<unsigned char>(bytes[at + 7])} << 24);
        // A tag cut short ends the list; the whole tags before it are kept.
        if (at + 11 + size > bytes.size()) {
            break;
        }
        list.push_back({type, timestamp + offsetMs, bytes.mid(at + 11, size)});
        // Past the tag header, the body and the four-byte size that closes each tag: 115 bytes for
        // a body of 100.
        at += 11 + size + 4;
    }
    return list;
}

namespace {

// Runs the ffmpeg command line on a lavfi source to write `path`, FLV with pictures in yuv420p.
void writeFlv(const QString& path, const QStringList& source, const QStringList& coding) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i"} + source +
                     coding + QStringList{"-pix_fmt", "yuv420p", "-f", "flv", path});
    // Also false when the program cannot be started, or is still running after 30 seconds.
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        throw std::runtime_error("ffmpeg could not write " + path.toStdString());
    }
}

}  // namespace

void writeTestFlv(const QString& path, const char* codec, QSize size, int seconds) {
    // At 25 frames a second, a group of 25 puts key frames at most one second apart.
    writeFlv(path, {QStringLiteral("testsrc=size=%1x%2:rate=25").arg(size.width()).arg(size.height())},
             {"-t", QString::number(seconds), "-c:v", codec, "-g", "25"});
}

void writeFlatFlv(const QString& path, QSize size, int frames) {
    writeFlv(path, {QStringLiteral("color=c=0x2050a0:size=%1x%2:rate=25").arg(size.width()).arg(size.height())},
             {"-frames:v", QString::number(frames), "-c:v", "libx264", "-preset", "ultrafast", "-g", "25"});
}

}  // namespace roulette::test
