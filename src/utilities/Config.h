#pragma once

#include <pugixml.hpp>

#include <string>

namespace roulette {

// Settings of the roulette game: document paths, the current game's id and number, the
// idle limit, and the write-only remote log entry `log`. Static public fields, used on the
// event thread only.
class Config {
public:
    Config() = delete;

    static inline std::string GAME_ID;
    static inline std::string GAME_NUMBER = "N/A";
    static inline double IDLE_LIMIT = 10;
    static inline std::string STATE_JSP_PATH = "/cgibin/roulette/state.jsp";
    static inline std::string GAME_DATA_JSP_PATH = "/cgibin/roulette/gamedata.jsp";
    static inline std::string HISTORY_JSP_PATH = "/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#";
    static inline std::string PLACE_BETS_JSP = "/cgibin/roulette/placebets.jsp";
    static inline std::string MOBILE_HELP_PATH = "/player/games/help/en/roulette/mobile.xml";
    static inline std::string MOBILE_GAME_HISTORY_PATH = "/player/audit/mobileXML.jsp";

    // Sends one remote log line: LOGGING_JSP, GAME in upper case, GAME_ID and the message.
    // An empty LOGGING_JSP sends nothing.
    static void log(const std::string& message);

    // Puts the server prefix in front of the state, bet-spot data, history and place-bets
    // paths. Runs once per process, after the global URL list.
    static void mobile();
    // Appends the table query to the state, table configuration and bet-spot data paths,
    // without looking for a query already there. Runs once, right after the two `mobile` calls.
    static void updateURLS();

    // IDLE_LIMIT from the settings document's "idlelimit" element, attribute "roulette";
    // 0 when either is missing.
    static void applyIdleLimit(const pugi::xml_document& settings);

    // Every field back to its built-in default.
    static void reset();
};

}  // namespace roulette
