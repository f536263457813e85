/*
 * Turns the XML of the game channel into events and hook calls, and writes the two subscribe
 * messages that open the channels. A new connection reaches `subscribeToSocket`, which asks for
 * the session channel; the server's confirmation returns through `processSocketMessages` to
 * `subscribeReceived`, which asks for the table channel. Later messages pass through the same
 * route table, keyed by the name of the root element. Outgoing identifiers are read from
 * GlobalConfig when a message is built, so they must be set before the connection opens. The
 * dealer's name is the one thing kept here from a message.
 */
#include "games/GameServerConnector.h"

#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace roulette {
namespace {

// Looks at direct children only, so a match deeper in the tree does not count. Text and comment
// nodes are passed over by the type test.
[[nodiscard]] bool hasChildNamed(const pugi::xml_node& element, std::string_view localName) {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && XmlMessage::localNameOf(child) == localName) {
            return true;
        }
    }
    return false;
}

// Converts byte by byte. The lambda takes unsigned char because std::toupper is undefined for
// negative values, which a plain char can give for bytes above 0x7F.
[[nodiscard]] std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

GameServerConnector::GameServerConnector(Scheduler& clock, std::unique_ptr<XmlSocket> xmlSocket)
    : SocketManager(clock, std::move(xmlSocket)) {}

GameServerConnector::GameServerConnector(Platform& platform)
    : GameServerConnector(platform.scheduler, platform.newSocket()) {}

pugi::xml_document GameServerConnector::sessionSubscribe() {
    pugi::xml_document message;
    auto root = message.append_child("subscribe");
    // pugixml copies the string into the document, so the temporary joined here may end with the
    // statement.
    root.append_attribute("channel") = ("session-" + GlobalConfig::USER_ID).c_str();
    // A casino that does not check the session ignores the attribute; one that gave none gets
    // the subscribe as before.
    if (!GlobalConfig::PLAY_SESSION_ID.empty()) {
        root.append_attribute("session") = GlobalConfig::PLAY_SESSION_ID.c_str();
    }
    root.append_child("gameType").text() = GlobalConfig::GAME.c_str();
    return message;
}

pugi::xml_document GameServerConnector::tableSubscribe() {
    pugi::xml_document message;
    auto root = message.append_child("subscribe");
    root.append_attribute("channel") = ("table-" + GlobalConfig::TABLE_ID).c_str();
    auto player = root.append_child("player");
    player.append_attribute("id") = GlobalConfig::USER_ID.c_str();
    player.append_attribute("vtid") = GlobalConfig::VIRTUAL_TABLE_ID.c_str();
    return message;
}

// The event goes out first and the subscribe is built after it, from the GlobalConfig values of
// that moment.
void GameServerConnector::subscribeToSocket() {
    dispatchEvent(events::kSocketConnected);
    const pugi::xml_document message = sessionSubscribe();
    Debug::log("[SOCKET] GAME SUBSCRIBE XML : " + serialise(message));
    sendMessage(message);
}

void GameServerConnector::subscribeToChannel() {
    const pugi::xml_document message = tableSubscribe();
    Debug::log("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: " + serialise(message));
    sendMessage(message);
}

// Both tests must hold. For USER_ID "42" only channel "session-42" with status "success" goes on;
// the confirmation of the table channel carries another channel name, so it does not set off a
// further table subscribe.
void GameServerConnector::subscribeReceived(const XmlMessage& message) {
    // No state remembers a confirmation: every one sends the table subscribe again.
    if (message.attribute("channel") == "session-" + GlobalConfig::USER_ID &&
        message.attribute("status") == "success") {
        subscribeToChannel();
    }
}

void GameServerConnector::dispatchElement(const char* type, const XmlMessage& message) {
    dispatchEvent(EventParams(type, {message}));
}

// Handles one message by a linear search for its exact, case-sensitive root name. The `process...`
// hooks are virtual, so a route lands in the derived class: in GameController a `timer` message
// runs its `processGameTimer`, while the similar `gametimer` only raises an event.
void GameServerConnector::processSocketMessages(const XmlMessage& message) {
    using Handler = void (*)(GameServerConnector&, const XmlMessage&);
    // The lambdas capture nothing, which lets them convert to plain function pointers and the
    // table be constexpr. One table serves all connectors, so the connector is handed in as the
    // first argument. A size above the number of entries would leave a route with an empty name
    // and a null handler.
    struct Route {
        std::string_view name;
        Handler handle;
    };
    // In the order the server's message kinds are documented; a name not listed is ignored.
    static constexpr std::array<Route, 25> kRoutes{{
        {"subscribe", [](GameServerConnector& c, const XmlMessage& m) { c.subscribeReceived(m); }},
        {"dealer",
         [](GameServerConnector& c, const XmlMessage& m) {
             // Stored before the event is raised, so a listener that calls `dealerName` gets the
             // new name.
             c.dealer = upperCase(m.text());
             c.dispatchEvent(events::kUpdateDealer);
         }},
        {"table", [](GameServerConnector& c, const XmlMessage& m) { c.dispatchElement(events::kTableName, m); }},
        {"seat", [](GameServerConnector& c, const XmlMessage& m) { c.processSeat(m); }},
        {"bet", [](GameServerConnector& c, const XmlMessage& m) { c.processBet(m); }},
        {"game", [](GameServerConnector& c, const XmlMessage& m) { c.processGame(m); }},
        {"cardinc", [](GameServerConnector& c, const XmlMessage& m) { c.processCardInc(m); }},
        {"card", [](GameServerConnector& c, const XmlMessage& m) { c.processCard(m); }},
        {"cardmove", [](GameServerConnector& c, const XmlMessage& m) { c.processCardMove(m); }},
        {"decision", [](GameServerConnector& c, const XmlMessage& m) { c.processDecision(m); }},
        {"decisioninc", [](GameServerConnector& c, const XmlMessage& m) { c.processDecisionInc(m); }},
        {"insured", [](GameServerConnector& c, const XmlMessage& m) { c.processInsurance(m); }},
        {"wheelerror", [](GameServerConnector& c, const XmlMessage& m) { c.dispatchElement(events::kErrorState, m); }},
        {"gamestate", [](GameServerConnector& c, const XmlMessage& m) { c.processGameState(m); }},
        {"timer", [](GameServerConnector& c, const XmlMessage& m) { c.processGameTimer(m); }},
        {"gametimer", [](GameServerConnector& c, const XmlMessage& m) { c.dispatchElement(events::kStartTimer, m); }},
        {"offertimer", [](GameServerConnector& c, const XmlMessage& m) { c.processInsuranceTimer(m); }},
        {"gameresult", [](GameServerConnector& c, const XmlMessage& m) { c.dispatchElement(events::kShowResult, m); }},
        {"pairresult", [](GameServerConnector& c, const XmlMessage& m) { c.processBaccaratPairResult(m); }},
        {"scorecard", [](GameServerConnector& c, const XmlMessage& m) { c.processScorecard(m); }},
        {"handresult", [](GameServerConnector& c, const XmlMessage& m) { c.processBJResult(m); }},
        {"canceled", [](GameServerConnector& c, const XmlMessage& m) { c.dispatchElement(events::kGameCancelled, m); }},
        {"command",
         [](GameServerConnector& c, const XmlMessage& m) {
             // A command without this child is dropped without an event.
             if (hasChildNamed(m.element(), "broadcastBet")) {
                 c.dispatchElement(events::kWinner, m);
             }
         }},
        {"response", [](GameServerConnector&, const XmlMessage&) {}},
        {"kickout", [](GameServerConnector& c, const XmlMessage& m) { c.kickOutUser(m); }},
    }};

    const std::string name = message.localName();
    for (const auto& route : kRoutes) {
        if (route.name == name) {
            route.handle(*this, message);
            return;
        }
    }
}

}  // namespace roulette
