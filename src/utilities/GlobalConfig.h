#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>

namespace roulette {

// Settings shared by the operator's live-casino clients: server and paths, player and table
// identity, mode flags, stage size. Static public fields, read and written directly by any
// part of the client on the event thread; no instances, no change notifications.
class GlobalConfig {
public:
    GlobalConfig() = delete;

    // Identity, mode and stage.
    static inline std::string GAME;  // "roulette"; unset (empty) until the application sets it
    static inline bool MOBILE = false;
    static inline std::string MOBILE_PLATFORM = "android";
    static inline std::string MOBILE_PLAY_VERSION = "social";
    static inline std::string LANGUAGE = "en";
    static inline std::string CLIENT = "generic";
    static inline double STAGE_WIDTH = 800;
    static inline double STAGE_HEIGHT = 600;
    static inline bool FREE_PLAY = false;
    static inline bool DEMO = false;
    // Regulated-session mode; once on it stays on for the process (see updateFromBalance).
    static inline bool AAMS = false;
    static inline pugi::xml_document MOBILE_SETTINGS;
    static inline std::string SERVER;       // host name of the game server (no port)
    static inline std::string SERVER_PATH;  // "https://" + host[:port] of the casino web server
    static inline double SOCKET_PORT = 5654;
    static inline std::string USER_ID;
    static inline std::string USER_NAME;
    static inline std::string CASINO_ID;
    static inline std::string TABLE_ID;
    static inline std::string TABLE_NAME;
    static inline double TABLE_MAX = 0;
    static inline std::string VIRTUAL_TABLE_ID;
    static inline std::string ROOM_ID;
    static inline std::string VIDEO_QUALITY = "auto";
    static inline std::string GAME_CONTEXT;
    static inline std::string TRV_SESSION_ID;

    // Server paths and URLs.
    static inline std::string FREE_PLAY_PATH = "/cgibin/mobile_launcher.jsp";
    static inline std::string REAL_PLAY_PATH = "/player/mobileGameLauncher.jsp";
    static inline std::string GLOBAL_URLS_XML = "/player/games/assets/globalurls.xml";
    static inline std::string SETTINGS_XML = "/player/games/assets/settings.xml";
    static inline std::string LANGUAGE_PATH = "/player/games/languages/";
    static inline std::string STYLE_PATH = "/player/games/styles/";
    static inline std::string TABLE_CONFIG_JSP_PATH = "/cgibin/tableconfig.jsp";
    static inline std::string BALANCE_JSP_PATH = "/cgibin/balance.jsp";
    static inline std::string FREE_PLAY_BALANCE_JSP_PATH = "/cgibin/balance_free.jsp";
    static inline std::string LOGGING_JSP = "/player/logging.jsp";
    static inline std::string USER_AUTH_PATH = "/cgibin/TarvoAuthentication";
    static inline std::string LOGIN_PATH = "/WebServices/Login.aspx";  // SITE_URL + this once settings apply

    // From the settings file (applySettings); never built in.
    static inline std::string FREE_PLAY_HOST;  // host[:port]
    static inline std::string REAL_PLAY_HOST;  // host[:port]
    static inline std::string SITE_URL;        // scheme and host of the casino site's mobile pages
    static inline std::string AFFILIATE_ID;
    static inline std::string MAIN_SITE_URL;
    static inline std::string DEFAULT_VIDEO_HOST;

    // The application's launch parameters by name ("AAMS", "no_idle").
    static inline std::map<std::string, std::string> LAUNCH_PARAMETERS;

    // Applies the settings file's values: FREE_PLAY_HOST, REAL_PLAY_HOST, SITE_URL (which also
    // makes LOGIN_PATH), AFFILIATE_ID, MAIN_SITE_URL, DEFAULT_VIDEO_HOST and SOCKET_PORT. Keys
    // that are missing leave their fields alone; a SOCKET_PORT that is not a port from 1 to
    // 65535 is traced and ignored. The values of OPERATOR_ID, OPERATOR_PASSWORD and
    // TERMINAL_ID are registered as trace secrets; other keys are ignored.
    static void applySettings(const std::map<std::string, std::string>& settings);
    static void applyLaunchParameters(const std::map<std::string, std::string>& parameters);
    // True when the launch parameter `name` is the text "1".
    [[nodiscard]] static bool launchFlag(const std::string& name);

    // Points the client at a casino host ("casino.example:8443" or "casino.example"):
    // SERVER becomes the host name, SERVER_PATH "https://" + the host with its port.
    static void useHost(const std::string& hostAndPort);
    // The host name of "host:port", "host", "[v6]:port" or "[v6]".
    [[nodiscard]] static std::string hostName(const std::string& hostAndPort);

    // What every balance document may change: "userid", "server" and "casinoid" replace
    // USER_ID, SERVER and CASINO_ID when not empty; "aams_flag" "1" or the launch parameter
    // "AAMS" "1" turns AAMS on, and nothing turns it off.
    static void updateFromBalance(const pugi::xml_document& balance);

    // Puts the server prefix in front of the style, language, balance, free-play balance,
    // table configuration and log paths. Runs once per process, after the global URL list.
    static void mobile();

    // Every field back to its built-in default (tests, and a process that starts over).
    static void reset();
};

}  // namespace roulette
