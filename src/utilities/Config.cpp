/*
 * Builds the request URLs of the game by editing the shared path fields in place, and passes
 * remote log lines to the logger. The server prefix goes in front and the table query goes behind,
 * so a second run of either step would add its text twice.
 */
#include "utilities/Config.h"

#include "platform/HttpTransport.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Logger.h"

#include <algorithm>
#include <cctype>

namespace roulette {

void Config::log(const std::string& message) {
    std::string game = GlobalConfig::GAME;
    std::transform(game.begin(), game.end(), game.begin(), [](unsigned char c) { return std::toupper(c); });
    Logger::getInstance().updateLog(GlobalConfig::LOGGING_JSP, game, GAME_ID, message);
}

void Config::mobile() {
    const std::string& server = GlobalConfig::SERVER_PATH;
    STATE_JSP_PATH = server + STATE_JSP_PATH;
    GAME_DATA_JSP_PATH = server + GAME_DATA_JSP_PATH;
    HISTORY_JSP_PATH = server + HISTORY_JSP_PATH;
    STATISTICS_JSP_PATH = server + STATISTICS_JSP_PATH;
    PLACE_BETS_JSP = server + PLACE_BETS_JSP;
}

void Config::updateURLS() {
    // The ids come from the server: encoded, so none can end its value or add a parameter.
    const std::string table = urlEncode(GlobalConfig::TABLE_ID);
    const std::string query = "?table_id=" + table + "&vt_id=" + urlEncode(GlobalConfig::VIRTUAL_TABLE_ID);
    STATE_JSP_PATH += query;
    GlobalConfig::TABLE_CONFIG_JSP_PATH += query;
    GAME_DATA_JSP_PATH += "?table_id=" + table;
}

void Config::applyIdleLimit(const pugi::xml_document& settings) {
    const pugi::xml_attribute limit = settings.document_element().child("idlelimit").attribute("roulette");
    // A missing element yields a null node, whose attribute is null too, so one test covers both;
    // a value that is not a number also reads as 0.
    IDLE_LIMIT = limit ? limit.as_double(0) : 0;
}

}  // namespace roulette
