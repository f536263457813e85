/*
 * Relays loopback connections to a server port and keeps a copy of what each client sent. The Qt
 * event loop drives the relay: every accepted client gets a Link that pairs it with its own
 * upstream socket. Holding diverts only the bytes from the server into the Link, and releasing
 * writes them out. The RTMP parsing runs on demand, from the first byte recorded: chunks are
 * joined into messages, and the AMF0 values of the connect command are read from those.
 */
#include "integration/video/RtmpConnectProxy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <stdexcept>

namespace roulette::test {
namespace {

constexpr std::size_t kHandshake = 1 + 1536 + 1536;  // C0, C1, C2
constexpr int kSetChunkSize = 1;
constexpr int kAmf0Command = 20;

// The caller checks that `count` bytes are there. The cast keeps bytes from 0x80 up from being
// sign-extended; 00 01 2c gives 300.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Reads AMF0 values at `at`; strings among the top-level values are collected, nested ones
// skipped. False on bytes it does not know.
class Amf0Reader {
public:
    explicit Amf0Reader(const std::string& message) : bytes(message) {}

    // A null `strings` steps over the value and drops its text. False also means the bytes ended
    // inside a value.
    bool value(std::vector<std::string>* strings) {
        if (at >= bytes.size()) {
            return false;
        }
        const int marker = static_cast<unsigned char>(bytes[at++]);
        switch (marker) {
            case 0x00:  // number
                at += 8;
                return at <= bytes.size();
            case 0x01:  // boolean
                at += 1;
                return at <= bytes.size();
            case 0x02: {  // string
                std::string text;
                if (!shortString(text)) {
                    return false;
                }
                if (strings != nullptr) {
                    strings->push_back(text);
                }
                return true;
            }
            case 0x03:  // object
                return properties();
            case 0x05:  // null
            case 0x06:  // undefined
                return true;
            // The count is skipped, since the end marker closes the list just as in an object.
            case 0x08:  // ECMA array: a count, then properties
                at += 4;
                return at <= bytes.size() && properties();
            default:
                return false;
        }
    }
    [[nodiscard]] bool atEnd() const { return at >= bytes.size(); }

private:
    bool shortString(std::string& text) {
        if (at + 2 > bytes.size()) {
            return false;
        }
        const std::size_t length = bigEndian(bytes, at, 2);
        at += 2;
        if (at + length > bytes.size()) {
            return false;
        }
        text = bytes.substr(at, length);
        at += length;
        return true;
    }
    bool properties() {
        while (true) {
            std::string key;
            if (!shortString(key)) {
                return false;
            }
            // An empty key alone does not end the list; the 0x09 after it does, so the closing
            // bytes are 00 00 09.
            if (key.empty() && at < bytes.size() && bytes[at] == 0x09) {
                ++at;
                return true;
            }
            // Recurses into nested objects, with null so that their strings do not pass for
            // arguments.
            if (!value(nullptr)) {
                return false;
            }
        }
    }

    // A reference, so the message must outlive the reader.
    const std::string& bytes;
    std::size_t at = 0;
};

std::optional<std::vector<std::string>> connectArgumentsOf(const std::string& message) {
    Amf0Reader reader(message);
    std::vector<std::string> name;
    // A first value that is not a string leaves `name` empty and fails here too, so other commands
    // give nullopt.
    if (!reader.value(&name) || name != std::vector<std::string>{"connect"}) {
        return std::nullopt;
    }
    if (!reader.value(nullptr) || !reader.value(nullptr)) {  // the transaction id, the command object
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    // Numbers, objects and nulls are read but leave no entry. A connect without arguments gives an
    // empty list, not nullopt.
    while (!reader.atEnd()) {
        if (!reader.value(&arguments)) {
            return std::nullopt;
        }
    }
    return arguments;
}

}  // namespace

struct RtmpConnectProxy::Link {
    QTcpSocket* client = nullptr;  // children of the proxy's server
    QTcpSocket* upstream = nullptr;
    // Kept whole from the first byte, because parsing counts from the handshake.
    std::string sent;
    QByteArray held;  // from the server, while the proxy holds
};

RtmpConnectProxy::RtmpConnectProxy(std::uint16_t serverPort)
    : server(std::make_unique<QTcpServer>()), target(serverPort) {
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the RTMP proxy cannot listen on 127.0.0.1");
    }
    listeningPort = server->serverPort();
    QObject::connect(server.get(), &QTcpServer::newConnection, server.get(), [this] {
        while (QTcpSocket* client = server->nextPendingConnection()) {
            auto link = std::make_unique<Link>();
            // The handlers capture this pointer; moving the unique_ptr into `links` later does not
            // move the Link itself.
            Link* made = link.get();
            made->client = client;
            made->upstream = new QTcpSocket(server.get());
            made->upstream->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // What the client sent before the server was reached waits in the client socket.
            QObject::connect(made->upstream, &QTcpSocket::connected, client, [made] {
                const QByteArray early = made->client->readAll();
                made->sent += early.toStdString();
                made->upstream->write(early);
            });
            QObject::connect(client, &QTcpSocket::readyRead, client, [made] {
                // Until the server is reached the bytes stay unread, and the connected handler
                // above takes them, so each byte is recorded and forwarded once and in order.
                if (made->upstream->state() == QAbstractSocket::ConnectedState) {
                    const QByteArray bytes = made->client->readAll();
                    made->sent += bytes.toStdString();
                    made->upstream->write(bytes);
                }
            });
            QObject::connect(made->upstream, &QTcpSocket::readyRead, client, [this, made] {
                if (holding) {
                    made->held += made->upstream->readAll();
                } else {
                    made->client->write(made->upstream->readAll());
                }
            });
            QObject::connect(client, &QTcpSocket::disconnected, made->upstream,
                             [made] { made->upstream->disconnectFromHost(); });
            QObject::connect(made->upstream, &QTcpSocket::disconnected, client,
                             [made] { made->client->disconnectFromHost(); });
            made->upstream->connectToHost(QHostAddress::LocalHost, target);
            links.push_back(std::move(link));
        }
    });
}

RtmpConnectProxy::~RtmpConnectProxy() {
    // The handlers go first: abort() emits disconnected, which would otherwise call into the other
    // socket while both are being torn down.
    for (const auto& link : links) {
        QObject::disconnect(link->client, nullptr, nullptr, nullptr);
        QObject::disconnect(link->upstream, nullptr, nullptr, nullptr);
        link->client->abort();
        link->upstream->abort();
    }
}

void RtmpConnectProxy::hold() {
    holding = true;
}

// The backlog is written before control returns to the event loop, hence ahead of anything newer
// from the server.
void RtmpConnectProxy::release() {
    holding = false;
    for (const auto& link : links) {
        link->client->write(link->held);
        link->held.clear();
    }
}

// One entry for each connection whose connect command has arrived whole, in the order they were
// accepted; the others are left out.
std::vector<std::vector<std::string>> RtmpConnectProxy::connectArguments() const {
    std::vector<std::vector<std::string>> seen;
    for (const auto& link : links) {
        if (auto arguments = readConnect(link->sent)) {
            seen.push_back(std::move(*arguments));
        }
    }
    return seen;
}

// Gives nullopt both when the bytes end too early and when no connect command is among them, so a
// later call with more bytes may succeed.
std::optional<std::vector<std::string>> RtmpConnectProxy::readConnect(const std::string& bytes) {
    struct Message {
        std::uint32_t length = 0;
        int type = 0;
        std::string body;
    };
    // Chunks of different streams may interleave, so each stream gathers its own body and
    // remembers its last length and type.
    std::map<std::uint32_t, Message> messages;  // by chunk stream
    // The size until the client sets another: a 300-byte message comes as 128, 128 and 44 bytes.
    std::size_t chunkSize = 128;
    std::size_t at = kHandshake;
    while (at < bytes.size()) {
        const auto first = static_cast<unsigned char>(bytes[at++]);
        // The top two bits give the header format, the low six the chunk stream: 0x43 is format 1
        // on stream 3.
        const int format = first >> 6;
        std::uint32_t chunkStream = first & 0x3f;
        if (chunkStream < 2) {
            // 0 and 1 are escapes for one or two more id bytes. After a 1, the bytes 2 and 1 give
            // 64 + 2 + 256 = 322.
            const std::size_t extra = chunkStream == 0 ? 1 : 2;
            if (at + extra > bytes.size()) {
                return std::nullopt;
            }
            chunkStream = 64 + static_cast<unsigned char>(bytes[at]) +
                          (extra == 2 ? 256 * static_cast<unsigned char>(bytes[at + 1]) : 0);
            at += extra;
        }
        static constexpr std::size_t kHeader[] = {11, 7, 3, 0};
        if (at + kHeader[format] > bytes.size()) {
            return std::nullopt;
        }
        Message& message = messages[chunkStream];
        // A timestamp field of all ones says that four more bytes follow the header; they are
        // stepped over.
        const bool extended = format < 3 && bigEndian(bytes, at, 3) == 0xffffff;
        // Formats 2 and 3 carry neither length nor type and go on with those remembered for the
        // stream.
        if (format <= 1) {
            message.length = bigEndian(bytes, at + 3, 3);
            message.type = static_cast<unsigned char>(bytes[at + 6]);
        }
        at += kHeader[format] + (extended ? 4 : 0);
        const std::size_t take = std::min<std::size_t>(chunkSize, message.length - message.body.size());
        if (at + take > bytes.size()) {
            return std::nullopt;
        }
        message.body += bytes.substr(at, take);
        at += take;
        if (message.body.size() < message.length) {
            continue;
        }
        // Applies from the next chunk on, on every stream; without it, larger chunks would be cut
        // at the wrong places.
        if (message.type == kSetChunkSize && message.body.size() >= 4) {
            chunkSize = bigEndian(message.body, 0, 4) & 0x7fffffff;
        } else if (message.type == kAmf0Command) {
            if (auto arguments = connectArgumentsOf(message.body)) {
                return arguments;
            }
        }
        // Only the body is reset; length and type stay for later chunks with shorter headers.
        message.body.clear();
    }
    return std::nullopt;
}

}  // namespace roulette::test
