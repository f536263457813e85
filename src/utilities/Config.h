#pragma once

#include <pugixml.hpp>

#include <string>

namespace roulette {

// The document paths of Config with their built-in defaults.
struct ConfigPaths {
    std::string STATE_JSP_PATH = "/cgibin/roulette/state.jsp";
    std::string GAME_DATA_JSP_PATH = "/cgibin/roulette/gamedata.jsp";
    std::string HISTORY_JSP_PATH = "/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#";
    std::string STATISTICS_JSP_PATH = "/cgibin/roulette/statistics.jsp?table_id=#TABLE_ID#&count=#COUNT#";
    std::string PLACE_BETS_JSP = "/cgibin/roulette/placebets.jsp";
    std::string MOBILE_HELP_PATH = "/player/games/help/en/roulette/mobile.xml";
    std::string MOBILE_GAME_HISTORY_PATH = "/player/audit/mobileXML.jsp";
};

// Every field of Config with its built-in default, the one place they are written.
struct ConfigFields {
    std::string GAME_ID;
    std::string GAME_NUMBER = "N/A";
    double IDLE_LIMIT = 10;
    ConfigPaths paths;
};

// Settings of the roulette game: document paths, the current game's id and number, the
// idle limit, and the write-only remote log entry `log`. Static public fields, used on the
// event thread only. Each field names its part of one ConfigFields value, which
// RegistrySnapshot copies whole.
class Config {
    friend struct RegistrySnapshot;
    static inline ConfigFields fields;

public:
    Config() = delete;

    static inline std::string& GAME_ID = fields.GAME_ID;
    static inline std::string& GAME_NUMBER = fields.GAME_NUMBER;
    static inline double& IDLE_LIMIT = fields.IDLE_LIMIT;
    static inline std::string& STATE_JSP_PATH = fields.paths.STATE_JSP_PATH;
    static inline std::string& GAME_DATA_JSP_PATH = fields.paths.GAME_DATA_JSP_PATH;
    static inline std::string& HISTORY_JSP_PATH = fields.paths.HISTORY_JSP_PATH;
    static inline std::string& STATISTICS_JSP_PATH = fields.paths.STATISTICS_JSP_PATH;
    static inline std::string& PLACE_BETS_JSP = fields.paths.PLACE_BETS_JSP;
    static inline std::string& MOBILE_HELP_PATH = fields.paths.MOBILE_HELP_PATH;
    static inline std::string& MOBILE_GAME_HISTORY_PATH = fields.paths.MOBILE_GAME_HISTORY_PATH;

    // Sends one remote log line: LOGGING_JSP, GAME in upper case, GAME_ID and the message.
    // An empty LOGGING_JSP sends nothing.
    static void log(const std::string& message);

    // Puts the server prefix in front of the state, bet-spot data, history, statistics and
    // place-bets paths. Runs once per process, after the global URL list.
    static void mobile();
    // Appends the table query to the state, table configuration and bet-spot data paths,
    // without looking for a query already there. Runs once, right after the two `mobile` calls.
    static void updateURLS();

    // IDLE_LIMIT from the settings document's "idlelimit" element, attribute "roulette";
    // 0 when either is missing.
    static void applyIdleLimit(const pugi::xml_document& settings);

    // Every field back to its built-in default.
    static void reset() { fields = ConfigFields{}; }
};

}  // namespace roulette
