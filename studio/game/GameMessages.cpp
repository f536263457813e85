/*
 * Turns a client's XML text into a ClientMessage, and game events into the XML bytes GameServer
 * sends. Reading parses the text, picks the kind from the root's name and channel, and copies out
 * the values; whether the user, table and game are acceptable is left to GameServer. Writing
 * builds a small document in memory and passes it through serialise, by way of element for
 * messages that carry one id. Nothing is kept between calls.
 */
#include "game/GameMessages.h"

#include "utilities/Utils.h"

#include <pugixml.hpp>

namespace roulette::studio {

namespace {

// pugixml hands over its output in chunks, so write appends; replacing the bytes would keep only
// the last chunk of a long message.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

QByteArray serialise(const pugi::xml_document& doc) {
    ByteWriter writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
}

// Callers take c_str() of the temporary within one statement; that is enough, because pugixml
// copies the value into the document.
std::string utf8(const QString& text) {
    return text.toStdString();
}

QString text(const char* value) {
    return QString::fromUtf8(value);
}

// Drops a namespace prefix, so "x:subscribe" is read like "subscribe"; a name without a colon
// comes back whole.
std::string_view localName(std::string_view name) {
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Returns a null node when no child matches. pugixml reads a null node's attributes and text as
// empty strings, so callers need no check before reading values.
pugi::xml_node firstChildNamed(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && localName(child.name()) == name) {
            return child;
        }
    }
    return {};
}

QByteArray element(const char* name, const char* idName, const QString& idValue, const std::string& content) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(name);
    root.append_attribute(idName) = utf8(idValue).c_str();
    // Without content the element closes itself, as in <kickout id="42"/>.
    if (!content.empty()) {
        root.text().set(content.c_str());
    }
    return serialise(doc);
}

}  // namespace

ClientMessage GameMessages::read(std::string_view source) {
    ClientMessage message;
    pugi::xml_document doc;
    // Default parsing: no DOCTYPE, only the predefined entities.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(source.data(), source.size(), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = doc.document_element();
    // A failed parse can leave a partial tree, so finding a root is not enough; the message then
    // keeps its default kind, Unreadable.
    if (!parsed || !root) {
        return message;
    }
    message.kind = ClientMessage::Kind::Ignored;
    // This view points into doc's memory, whereas the message gets its own copies and outlives
    // doc.
    const std::string_view name = localName(root.name());
    message.channel = text(root.attribute("channel").value());
    if (name == "subscribe") {
        if (message.channel.startsWith(QLatin1String("session-"))) {
            message.kind = ClientMessage::Kind::SessionSubscribe;
            // "session-" is 8 characters long, so "session-42" gives user "42" and a bare
            // "session-" gives an empty id.
            message.userId = message.channel.mid(8);
            message.gameType = text(firstChildNamed(root, "gameType").text().get()).trimmed();
            message.session = text(root.attribute("session").value());
        } else if (message.channel.startsWith(QLatin1String("table-"))) {
            message.kind = ClientMessage::Kind::TableSubscribe;
            const pugi::xml_node player = firstChildNamed(root, "player");
            message.userId = text(player.attribute("id").value());
            message.vtid = text(player.attribute("vtid").value());
        } else if (root.attribute("channel")) {
            // An empty channel attribute counts too and gets a failure answer; with no such
            // attribute the message stays Ignored and gets none.
            message.kind = ClientMessage::Kind::OtherSubscribe;
        }
    } else if (name == "command") {
        const pugi::xml_node bet = firstChildNamed(root, "broadcastBet");
        if (bet) {
            message.kind = ClientMessage::Kind::Winnings;
            message.win = text(bet.attribute("win").value()).trimmed();
            message.userName = text(bet.attribute("user_name").value());
            message.userId = text(bet.attribute("user_id").value());
            message.gameId = text(bet.attribute("game_id").value());
            message.tableId = text(bet.attribute("table_id").value());
            message.vtid = text(bet.attribute("vtid").value());
            message.casinoId = text(bet.attribute("casino_id").value());
        }
    }
    return message;
}

QByteArray GameMessages::subscribeAnswer(const QString& channel, bool success) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("subscribe");
    root.append_attribute("channel") = utf8(channel).c_str();
    root.append_attribute("status") = success ? "success" : "failure";
    return serialise(doc);
}

QByteArray GameMessages::game(const QString& gameId, const QString& number) {
    return element("game", "id", gameId, utf8(number));
}

QByteArray GameMessages::gameState(const QString& gameId, const char* state) {
    return element("gamestate", "id", gameId, state);
}

QByteArray GameMessages::timer(const QString& gameId, int seconds) {
    return element("timer", "id", gameId, std::to_string(seconds));
}

QByteArray GameMessages::gameResult(const QString& resultKey, int number) {
    return element("gameresult", "id", resultKey, resultText(number).toStdString());
}

QString GameMessages::resultText(int number) {
    return QString::number(number) + QLatin1Char(' ') + QString::fromStdString(Utils::findRouletteBetspotColor(number));
}

QByteArray GameMessages::canceled(const QString& resultKey) {
    return element("canceled", "id", resultKey, {});
}

QByteArray GameMessages::kickout(const QString& userId) {
    return element("kickout", "id", userId, {});
}

QByteArray GameMessages::winnings(const ClientMessage& message) {
    constexpr qsizetype kNameLength = 10;
    // Limits vtid and casinoId, which are relayed as the client sent them; GameServer has already
    // matched the channel, game and table ids against its own.
    constexpr qsizetype kFieldLength = 64;
    // A name of 10 characters stays whole; "Christopher", with 11, becomes "Christophe..".
    const QString name = message.userName.size() > kNameLength
                             ? message.userName.left(kNameLength) + QLatin1String("..")
                             : message.userName;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("command");
    root.append_attribute("channel") = utf8(message.channel).c_str();
    pugi::xml_node bet = root.append_child("broadcastBet");
    // The number only picks the colour, so "250.00" gives "#FFAF32" while the text itself is sent
    // unchanged. Text that is no number converts to 0 and gets "#FFFFFF".
    bet.append_attribute("color") = winningsColor(message.win.toDouble());
    bet.append_attribute("win") = utf8(message.win).c_str();
    bet.append_attribute("user_name") = utf8(name).c_str();
    bet.append_attribute("user_id") = "";  // one player's id is never handed to the others
    bet.append_attribute("game_id") = utf8(message.gameId).c_str();
    bet.append_attribute("table_id") = utf8(message.tableId).c_str();
    bet.append_attribute("vtid") = utf8(message.vtid.left(kFieldLength)).c_str();
    bet.append_attribute("casino_id") = utf8(message.casinoId.left(kFieldLength)).c_str();
    return serialise(doc);
}

const char* GameMessages::winningsColor(double amount) {
    // The higher bound must be tested first, or 1000 would already match the 100 test.
    if (amount >= 1000.0) {
        return "#FF65FF";
    }
    if (amount >= 100.0) {
        return "#FFAF32";
    }
    return "#FFFFFF";
}

}  // namespace roulette::studio
