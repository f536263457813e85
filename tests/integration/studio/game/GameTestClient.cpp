/*
 * Plays a player's client for the tests, over a plain socket or TLS. Socket signals feed incoming
 * bytes to a framer, and each complete message is parsed and appended to one list in order of
 * arrival. The waits search that list and return an index into it, or -1 when time runs out.
 * Callers pass a start index to skip what they have already seen, so entries are never removed.
 */
#include "integration/studio/game/GameTestClient.h"

#include "support/WaitUntil.h"

#include <QByteArray>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <pugixml.hpp>

namespace roulette::test::gameserver {

namespace {

// Cuts a namespace prefix: "a:game" gives "game", and a name without a colon stays whole.
std::string localName(const char* name) {
    const std::string full(name);
    const auto colon = full.rfind(':');
    return colon == std::string::npos ? full : full.substr(colon + 1);
}

// Text that is not XML still yields a message, with a marker as its name, so tests can count it
// and read its raw bytes.
ServerMessage parse(std::string text) {
    ServerMessage message;
    pugi::xml_document doc;
    if (doc.load_buffer(text.data(), text.size())) {
        const pugi::xml_node root = doc.document_element();
        message.name = localName(root.name());
        message.text = root.text().get();
        for (const auto& attribute : root.attributes()) {
            message.attributes[attribute.name()] = attribute.value();
        }
        // The parser drops text that is only white space, so an indented child element is still
        // the first child. After real text there are no child attributes.
        if (const pugi::xml_node child = root.first_child(); child.type() == pugi::node_element) {
            for (const auto& attribute : child.attributes()) {
                message.childAttributes[attribute.name()] = attribute.value();
            }
        }
    } else {
        message.name = "(unreadable)";
    }
    message.raw = std::move(text);
    return message;
}

}  // namespace

// An unreadable document gives an empty player, and a missing element an empty string.
ChannelPlayer ChannelPlayer::fromLaunch(const QByteArray& document) {
    pugi::xml_document doc;
    if (!doc.load_buffer(document.constData(), static_cast<std::size_t>(document.size()))) {
        return {};
    }
    const pugi::xml_node root = doc.document_element();
    return {root.child("user_id").text().get(), root.child("session").text().get()};
}

GameTestClient::GameTestClient(std::uint16_t port, const std::string& caFile)
    : socket(std::make_unique<QSslSocket>()), tls(!caFile.empty()) {
    // The handlers are attached before connecting, so no early signal is lost. The peer closing
    // the connection is not a failure; the next handler records it.
    QObject::connect(socket.get(), &QSslSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError) {
            failed = true;
        }
    });
    QObject::connect(socket.get(), &QSslSocket::disconnected, [this] { closedByPeer = true; });
    // One read may hold part of a message or several; the framer keeps the rest until its end
    // arrives.
    QObject::connect(socket.get(), &QSslSocket::readyRead, [this] {
        const QByteArray bytes = socket->readAll();
        (void)framer.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                          [this](std::string text) { received.push_back(parse(std::move(text))); });
    });
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (!tls) {
        socket->connectToHost(QHostAddress::LocalHost, port);
        return;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Replaces the default authorities, so only a certificate that leads to this file is accepted.
    configuration.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(caFile)));
    socket->setSslConfiguration(configuration);
    // The server's certificate must be valid for this address, or the handshake fails.
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
}

GameTestClient::~GameTestClient() {
    // Closing emits signals whose handlers write to this object, so they are detached first.
    socket->disconnect();
    socket->abort();
}

bool GameTestClient::waitConnected() {
    return waitUntil([this] { return connected() || failed; }) && connected();
}

bool GameTestClient::connected() const {
    // With TLS the socket counts as connected before the handshake is done, hence the second
    // condition.
    return socket->state() == QAbstractSocket::ConnectedState && (!tls || socket->isEncrypted());
}

void GameTestClient::send(const std::string& text) {
    // A zero byte ends each message. It is built by count because a "\0" literal would append
    // nothing.
    sendRaw(text + std::string(1, '\0'));
}

void GameTestClient::sendRaw(const std::string& bytes) {
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket->flush();
}

std::string GameTestClient::sessionSubscribe(const std::string& userId, const std::string& session) {
    // An empty session leaves the attribute out altogether. Values go in unescaped, so callers
    // must pass text that is valid in XML.
    const std::string attribute = session.empty() ? std::string() : " session=\"" + session + "\"";
    return "<subscribe channel=\"session-" + userId + "\"" + attribute +
           ">\n  <gameType>roulette</gameType>\n</subscribe>\n";
}

bool GameTestClient::subscribe(const ChannelPlayer& player, const std::string& tableId) {
    const std::string& userId = player.id;
    // Answers from an earlier subscribe lie before this index and cannot be mistaken for the new
    // ones.
    const std::size_t from = received.size();
    send(sessionSubscribe(userId, player.session));
    const int session = waitFor("subscribe", from);
    if (session < 0 || received[static_cast<std::size_t>(session)].attribute("status") != "success") {
        return false;
    }
    send("<subscribe channel=\"table-" + tableId + "\">\n  <player id=\"" + userId + "\" vtid=\"\"/>\n</subscribe>\n");
    const int table = waitFor("subscribe", static_cast<std::size_t>(session) + 1);
    return table >= 0 && received[static_cast<std::size_t>(table)].attribute("status") == "success";
}

// The server refuses this channel but names it in its answer. A connection keeps its order, so
// everything the server wrote to it earlier has arrived too.
bool GameTestClient::roundTrip() {
    const std::size_t from = received.size();
    send("<subscribe channel=\"round-trip\"/>");
    return waitFor(
               [](const ServerMessage& m) { return m.name == "subscribe" && m.attribute("channel") == "round-trip"; },
               from) >= 0;
}

int GameTestClient::waitFor(const std::function<bool(const ServerMessage&)>& match, std::size_t from,
                            std::chrono::milliseconds timeout) {
    int found = -1;
    // Kept between polls, so each message is tested once. Messages already received from this
    // index on count as well.
    std::size_t checked = from;
    (void)waitUntil(
        [&] {
            for (; checked < received.size(); ++checked) {
                if (match(received[checked])) {
                    found = static_cast<int>(checked);
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

int GameTestClient::waitFor(const std::string& name, std::size_t from, std::chrono::milliseconds timeout) {
    return waitFor([&name](const ServerMessage& message) { return message.name == name; }, from, timeout);
}

// Returns the index of the "game" message directly before the opening: with "game" at 2 and
// BETS_OPEN at 3, a search from 2 gives 2.
int GameTestClient::waitForOpening(std::size_t from, std::chrono::milliseconds timeout) {
    const int opened =
        waitFor([](const ServerMessage& message) { return message.name == "gamestate" && message.text == "BETS_OPEN"; },
                from + 1, timeout);
    if (opened < 1 || received[static_cast<std::size_t>(opened) - 1].name != "game") {
        return -1;
    }
    return opened - 1;
}

}  // namespace roulette::test::gameserver
