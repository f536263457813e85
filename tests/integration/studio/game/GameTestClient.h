#pragma once

#include "platform/XmlSocket.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QByteArray;
class QSslSocket;

namespace roulette::test::gameserver {

// One message the game server sent, read the way the client reads it.
struct ServerMessage {
    std::string name;  // local name of the root element
    std::string text;  // its text
    std::map<std::string, std::string> attributes;
    std::string raw;
    // The first child element's attributes (the winnings broadcast's broadcastBet).
    std::map<std::string, std::string> childAttributes;

    [[nodiscard]] std::string attribute(const std::string& key) const {
        const auto found = attributes.find(key);
        return found == attributes.end() ? std::string() : found->second;
    }
    [[nodiscard]] std::string id() const { return attribute("id"); }
};

// A player as the game channel names it: the public id and the casino session its subscribe
// carries.
struct ChannelPlayer {
    std::string id;
    std::string session;

    // The player of a launch document ("user_id" and "session").
    [[nodiscard]] static ChannelPlayer fromLaunch(const QByteArray& document);
};

// A raw game-channel client on 127.0.0.1 for tests of the game server: sends zero-ended
// messages and keeps every message it receives, in order. With a CA file it speaks TLS and
// verifies the server's certificate for 127.0.0.1 against that CA; without, plain TCP.
class GameTestClient {
public:
    explicit GameTestClient(std::uint16_t port, const std::string& caFile = {});
    GameTestClient(const GameTestClient&) = delete;
    GameTestClient& operator=(const GameTestClient&) = delete;
    ~GameTestClient();

    // Waits until connected (over TLS: encrypted); false when the connection failed or timed out.
    [[nodiscard]] bool waitConnected();
    [[nodiscard]] bool refused() const { return failed; }
    [[nodiscard]] bool connected() const;
    [[nodiscard]] bool disconnected() const { return closedByPeer; }

    // Sends the text and its zero byte.
    void send(const std::string& text);
    // Sends bytes as they stand.
    void sendRaw(const std::string& bytes);
    // The session subscribe, then (on success) the table subscribe, as the client sends them;
    // true once the table subscribe was confirmed.
    [[nodiscard]] bool subscribe(const ChannelPlayer& player, const std::string& tableId = "1");
    // The session subscribe as the client sends it (no session attribute when `session` is empty).
    [[nodiscard]] static std::string sessionSubscribe(const std::string& userId, const std::string& session);
    // Sends a subscribe to a channel of no table and waits for its refusal. Once it returns
    // true, the server has handled everything this client sent before, and everything it wrote
    // to this client before has arrived: what has not arrived by then was never sent.
    [[nodiscard]] bool roundTrip();

    [[nodiscard]] const std::vector<ServerMessage>& messages() const { return received; }
    // Waits for a message after the first `from` ones that satisfies `match`; its index, or -1.
    [[nodiscard]] int waitFor(const std::function<bool(const ServerMessage&)>& match, std::size_t from = 0,
                              std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    [[nodiscard]] int waitFor(const std::string& name, std::size_t from = 0,
                              std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // Waits for a game that opens after the first `from` messages: the index of its `game`
    // message, the one before its "BETS_OPEN", or -1. The `game` that names the game under way
    // at the table subscription opens nothing.
    [[nodiscard]] int waitForOpening(std::size_t from = 0,
                                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

private:
    std::unique_ptr<QSslSocket> socket;
    bool tls = false;
    ZeroByteFramer framer;
    std::vector<ServerMessage> received;
    bool failed = false;
    bool closedByPeer = false;
};

}  // namespace roulette::test::gameserver
