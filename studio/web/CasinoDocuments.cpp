/*
 * Builds the web server's XML answers, mostly as a pugixml tree filled from the arguments and
 * fixed values and then turned into bytes by serialise(). The functions share no state, so each
 * call stands alone and any order will do. They check nothing: whoever calls them has already
 * settled who is asking and whether the request is refused, and picks the accepted or the refusing
 * document accordingly. Element and attribute names are what the client reads, so renaming one
 * changes the protocol.
 */
#include "web/CasinoDocuments.h"

#include "tables/BetSpotData.h"
#include "tables/BetType.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace roulette::studio {

namespace {

// Raw format adds no indentation or line breaks, and without the second flag pugixml would put an
// XML declaration in front. The bytes are UTF-8, pugixml's default for a char stream.
QByteArray serialise(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    const std::string text = out.str();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Literals are passed as std::string because a bare one could convert to either overload's type.
// The text is set as a C string, so it would end at a null character.
void child(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

void child(pugi::xml_node parent, const char* name, const QString& text) {
    child(parent, name, text.toStdString());
}

// tableConfig() writes its limits from this list and in this order; a bet type left out here would
// reach the client without limits.
const BetType kAllTypes[] = {BetType::Straight, BetType::Split, BetType::Trio, BetType::Corner, BetType::SixNumber,
                             BetType::Column,   BetType::Dozen, BetType::Red,  BetType::Black,  BetType::Even,
                             BetType::Odd,      BetType::High,  BetType::Low};

}  // namespace

QByteArray CasinoDocuments::launch(const QString& userId, const QString& tableId, const QString& session) {
    pugi::xml_document document;
    auto root = document.append_child("launch");
    child(root, "user_id", userId);
    child(root, "session", session);
    child(root, "room", std::string("studio"));
    child(root, "table_id", tableId);
    return serialise(document);
}

// These paths have to match the ones CasinoRoutes::handle() answers, so a change belongs in both
// places. The languages and styles entries are folders to which a file name is added, and #COUNT#
// and #TABLE_ID# go out as they stand, in the places of the values the routes read.
QByteArray CasinoDocuments::globalUrls() {
    pugi::xml_document document;
    auto root = document.append_child("globalurls");
    child(root, "context_roulette", std::string());
    child(root, "languages", std::string("/player/games/languages/"));
    child(root, "styles", std::string("/player/games/styles/"));
    child(root, "logging", std::string("/player/logging.jsp"));
    child(root, "table_config", std::string("/cgibin/tableconfig.jsp"));
    child(root, "balance", std::string("/cgibin/balance.jsp"));
    child(root, "roulette_state", std::string("/cgibin/roulette/state.jsp"));
    child(root, "roulette_gamedata", std::string("/cgibin/roulette/gamedata.jsp"));
    child(root, "roulette_placebets", std::string("/cgibin/roulette/placebets.jsp"));
    child(root, "roulette_history", std::string("/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#"));
    child(root, "roulette_statistics",
          std::string("/cgibin/roulette/statistics.jsp?table_id=#TABLE_ID#&count=#COUNT#"));
    return serialise(document);
}

// The one host is written four times: as videoservers, as both attributes of mainhub_videoservers
// and as that element's text.
QByteArray CasinoDocuments::settings(const QString& videoHost) {
    pugi::xml_document document;
    auto root = document.append_child("settings");
    child(root, "buffer_max", std::string("4"));
    child(root, "stream_waiting_time", std::string("3000"));
    child(root, "waiting_time", std::string("2000"));
    child(root, "videoservers", videoHost);
    auto hubs = root.append_child("mainhub_videoservers");
    // The temporary string lives until the end of the statement, which is enough because pugixml
    // copies the value.
    hubs.append_attribute("demo").set_value(videoHost.toStdString().c_str());
    hubs.append_attribute("demoip").set_value(videoHost.toStdString().c_str());
    hubs.text().set(videoHost.toStdString().c_str());
    root.append_child("idlelimit").append_attribute("roulette").set_value("10");
    auto largest = root.append_child("largest_picture");
    largest.append_attribute("width") = kHighStreamWidth;
    largest.append_attribute("height") = kHighStreamHeight;
    return serialise(document);
}

// Holds the chips and the limits of the table as a whole; the limits of each bet type are in
// tableConfig().
QByteArray CasinoDocuments::state(const TableRules& rules) {
    pugi::xml_document document;
    auto root = document.append_child("state");
    child(root, "table", std::string(kTableName));
    child(root, "chip_amounts", rules.chipAmountsText());
    child(root, "table_bet_min_limit", rules.tableMin.text());
    child(root, "table_bet_max_limit", rules.tableMax.text());
    child(root, "currency_code", std::string(kCurrencySymbol));
    return serialise(document);
}

QByteArray CasinoDocuments::tableConfig(const TableRules& rules) {
    pugi::xml_document document;
    // Everything sits in attributes of the single gameconfig-param element, none of it in child
    // elements as in state().
    auto param = document.append_child("tableconfig").append_child("gameconfig-param");
    param.append_attribute("demo").set_value("false");
    param.append_attribute("low_mob").set_value(kLowStream);
    param.append_attribute("med_mob").set_value(kMediumStream);
    param.append_attribute("high_mob").set_value(kHighStream);
    param.append_attribute("low_risk").set_value("0");
    for (BetType type : kAllTypes) {
        // The attribute names are made from the bet type's name, so a type named "x" gives
        // x_bet_min and x_bet_max. Changing what betTypeName() returns therefore changes this
        // document too.
        const std::string name(betTypeName(type));
        const TableRules::Limit limit = rules.limit(type);
        param.append_attribute((name + "_bet_min").c_str()).set_value(limit.min.text().c_str());
        param.append_attribute((name + "_bet_max").c_str()).set_value(limit.max.text().c_str());
    }
    return serialise(document);
}

// Starts from the standard catalogue and changes only the two session fields, so an offline caller
// gets the same spots as one who is online.
QByteArray CasinoDocuments::gameData(bool online) {
    BetSpotData data = BetSpotData::standard();
    data.session = online ? "online" : "offline";
    data.sitting = online ? "true" : "false";
    pugi::xml_document document;
    data.write(document, "gamedata");
    return serialise(document);
}

// Takes the public id as its own argument because the record carries the wallet's internal one,
// which must not be written here.
QByteArray CasinoDocuments::balance(const PlayerRecord& player, const QString& publicId) {
    pugi::xml_document document;
    auto root = document.append_child("balance");
    child(root, "balance", player.balance.text());
    child(root, "bonus_balance", std::string("0"));
    child(root, "currency_code", std::string(kCurrencySymbol));
    child(root, "aams_flag", std::string("0"));
    child(root, "userid", publicId);
    child(root, "casinoid", std::string("studio"));
    return serialise(document);
}

QByteArray CasinoDocuments::betsAccepted(Money balance) {
    pugi::xml_document document;
    child(document.append_child("placebets"), "balance", balance.text());
    return serialise(document);
}

// Callers pass the root name of the answer the error stands in for, so error("balance", id) gives
// a balance root with one error element whose id attribute is the reason.
QByteArray CasinoDocuments::error(const char* rootName, const QString& id) {
    pugi::xml_document document;
    document.append_child(rootName).append_child("error").append_attribute("id").set_value(id.toStdString().c_str());
    return serialise(document);
}

QByteArray CasinoDocuments::recentResults(const char* rootName, const std::vector<BetBook::GameResult>& results) {
    pugi::xml_document document;
    auto list = document.append_child(rootName).append_child("recentresults");
    // A result with key "k7" and number 17 becomes a result element with id "k7" and text 17. With
    // no results the empty recentresults element is still written.
    for (const auto& result : results) {
        auto item = list.append_child("result");
        item.append_attribute("id").set_value(result.resultKey.toStdString().c_str());
        item.text().set(std::to_string(result.result).c_str());
    }
    return serialise(document);
}

QByteArray CasinoDocuments::gameHistory(const std::vector<BetBook::HistoryItem>& items) {
    pugi::xml_document document;
    auto root = document.append_child("gamehistory");
    root.append_attribute("currency").set_value(kCurrencyCode);
    for (const auto& entry : items) {
        auto item = root.append_child("item");
        // Seconds precision and a one-digit fraction: the window cuts the last two characters.
        const std::string time = entry.time.left(19).toStdString() + ".0";
        // A time of 23 characters is cut to 19 and goes out as 21, which leaves the client the 19
        // down to the seconds once it drops two.
        item.append_attribute("time").set_value(time.c_str());
        item.append_attribute("amount").set_value(entry.stake.text().c_str());
        item.append_attribute("payoff").set_value(entry.payoff.text().c_str());
        // The game by its id, and by the key the recent results list its result by, so that a
        // client can find the player's games among them.
        item.append_attribute("game_id").set_value(entry.gameId.toStdString().c_str());
        item.append_attribute("result_id").set_value(entry.resultKey.toStdString().c_str());
        // The attribute is left out, not written empty, when the game has no number, so readers
        // must treat it as optional.
        if (!entry.gameNumber.isEmpty())
            item.append_attribute("game_number").set_value(entry.gameNumber.toStdString().c_str());
        item.append_attribute("result").set_value(entry.result);
    }
    return serialise(document);
}

QByteArray CasinoDocuments::mobileSettings() {
    pugi::xml_document document;
    auto root = document.append_child("settings");
    child(root, "opt1", std::string("true"));
    child(root, "opt2", std::string("true"));
    return serialise(document);
}

// A constant needs no tree and no escaping, so this answer is a literal.
QByteArray CasinoDocuments::logged() {
    return QByteArrayLiteral("<log><result>OK</result></log>");
}

// The result stands beside MemberDetails, not inside it, in the same place as in
// siteLoginRefused(). The user name serves as both first name and user name. The site session and
// the login ticket are both plain strings, so swapping them would compile and go unnoticed here.
QByteArray CasinoDocuments::siteLoginAccepted(const Member& member) {
    pugi::xml_document document;
    auto root = document.append_child("login");
    child(root, "result", std::string("OK"));
    auto details = root.append_child("MemberDetails");
    child(details, "GEOCountry", std::string("GB"));
    child(details, "TRVSessionID", member.siteSession);
    child(details, "MemberId", member.memberId);
    child(details, "Firstname", member.userName);
    child(details, "Lastname", std::string("Player"));
    child(details, "Currency", std::string(kCurrencyCode));
    child(details, "Country", std::string("GB"));
    child(details, "Username", member.userName);
    child(details, "SessionID", member.loginTicket);
    return serialise(document);
}

// Takes no reason, so every refused login gets the same document and the answer does not tell what
// was wrong.
QByteArray CasinoDocuments::siteLoginRefused() {
    pugi::xml_document document;
    auto root = document.append_child("login");
    child(root, "result", std::string("FAILED"));
    child(root, "error", std::string("2008"));
    return serialise(document);
}

QByteArray CasinoDocuments::gameSession(const QString& session) {
    pugi::xml_document document;
    child(document.append_child("authentication"), "session", session);
    return serialise(document);
}

// Shares its root with gameSession() but carries a result in place of the session, so the two are
// told apart by which element is there.
QByteArray CasinoDocuments::gameSessionRefused() {
    pugi::xml_document document;
    child(document.append_child("authentication"), "result", std::string("FAILED"));
    return serialise(document);
}

}  // namespace roulette::studio
