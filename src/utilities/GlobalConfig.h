#pragma once

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <string>

namespace roulette {

// Settings shared by the operator's live-casino clients: server and paths, player and table
// identity, mode flags, stage size. Static public fields, read and written directly by any
// part of the client on the event thread; no instances, no change notifications.
// A pugi document that copies its whole tree, so a value holding one can be copied.
class CopyableDocument : public pugi::xml_document {
public:
    CopyableDocument() = default;
    CopyableDocument(const CopyableDocument& other) : pugi::xml_document() { reset(other); }
    CopyableDocument& operator=(const CopyableDocument& other) {
        if (this != &other)
            reset(other);
        return *this;
    }
};

// The server paths and URLs of GlobalConfig with their built-in defaults: the document
// addresses that the global URL list and the server prefix rewrite.
struct GlobalConfigPaths {
    static constexpr const char* kLoginService = "/WebServices/Login.aspx";

    std::string GAME_CONTEXT;  // the game's document context from the global URL list
    std::string FREE_PLAY_PATH = "/cgibin/mobile_launcher.jsp";
    std::string REAL_PLAY_PATH = "/player/mobileGameLauncher.jsp";
    std::string GLOBAL_URLS_XML = "/player/games/assets/globalurls.xml";
    std::string SETTINGS_XML = "/player/games/assets/settings.xml";
    std::string LANGUAGE_PATH = "/player/games/languages/";
    std::string STYLE_PATH = "/player/games/styles/";
    std::string TABLE_CONFIG_JSP_PATH = "/cgibin/tableconfig.jsp";
    std::string BALANCE_JSP_PATH = "/cgibin/balance.jsp";
    std::string FREE_PLAY_BALANCE_JSP_PATH = "/cgibin/balance_free.jsp";
    std::string LOGGING_JSP = "/player/logging.jsp";
    std::string USER_AUTH_PATH = "/cgibin/TarvoAuthentication";
    std::string LOGIN_PATH = kLoginService;  // SITE_URL + this once settings apply
};

// Every field of GlobalConfig with its built-in default, the one place they are written.
struct GlobalConfigFields {
    // Identity, mode and stage.
    std::string GAME;  // "roulette"; unset (empty) until the application sets it
    bool MOBILE = false;
    std::string MOBILE_PLATFORM = "android";
    std::string MOBILE_PLAY_VERSION = "social";
    std::string LANGUAGE = "en";
    std::string CLIENT = "generic";
    double STAGE_WIDTH = 800;
    double STAGE_HEIGHT = 600;
    bool FREE_PLAY = false;
    bool DEMO = false;
    // Regulated-session mode; once on it stays on for the process (see updateFromBalance).
    bool AAMS = false;
    CopyableDocument MOBILE_SETTINGS;
    std::string SERVER;       // host name of the game server (no port)
    std::string SERVER_PATH;  // "https://" + host[:port] of the casino web server
    double SOCKET_PORT = 5654;
    // The game channel speaks TLS (off: the plain socket, for casinos that only speak it).
    bool SOCKET_TLS = true;
    std::string USER_ID;
    // The player's casino session from the launch document, carried by the session subscribe
    // so that a user id alone opens no channel; empty when the casino gave none.
    std::string PLAY_SESSION_ID;
    std::string USER_NAME;
    std::string CASINO_ID;
    std::string TABLE_ID;
    std::string TABLE_NAME;
    double TABLE_MAX = 0;
    std::string VIRTUAL_TABLE_ID;
    std::string ROOM_ID;
    std::string VIDEO_QUALITY = "auto";
    std::string TRV_SESSION_ID;

    GlobalConfigPaths paths;

    // From the settings file (applySettings); never built in.
    std::string FREE_PLAY_HOST;  // host[:port]
    std::string REAL_PLAY_HOST;  // host[:port]
    std::string SITE_URL;        // scheme and host of the casino site's mobile pages
    std::string AFFILIATE_ID;
    std::string MAIN_SITE_URL;
    std::string DEFAULT_VIDEO_HOST;
    // The switchable features that are on, a comma list (see Features); unset: every one.
    std::optional<std::string> FEATURES;
    bool SPEAK_RESULTS = false;  // the player's choice to hear results and winnings spoken

    // The application's launch parameters by name ("AAMS", "no_idle").
    std::map<std::string, std::string> LAUNCH_PARAMETERS;
};

// Settings shared by the operator's live-casino clients: server and paths, player and table
// identity, mode flags, stage size. Static public fields, read and written directly by any
// part of the client on the event thread; no instances, no change notifications. Each field
// names its part of one GlobalConfigFields value, which RegistrySnapshot copies whole.
class GlobalConfig {
    friend struct RegistrySnapshot;
    static inline GlobalConfigFields fields;

public:
    GlobalConfig() = delete;

    // Identity, mode and stage.
    static inline std::string& GAME = fields.GAME;
    static inline bool& MOBILE = fields.MOBILE;
    static inline std::string& MOBILE_PLATFORM = fields.MOBILE_PLATFORM;
    static inline std::string& MOBILE_PLAY_VERSION = fields.MOBILE_PLAY_VERSION;
    static inline std::string& LANGUAGE = fields.LANGUAGE;
    static inline std::string& CLIENT = fields.CLIENT;
    static inline double& STAGE_WIDTH = fields.STAGE_WIDTH;
    static inline double& STAGE_HEIGHT = fields.STAGE_HEIGHT;
    static inline bool& FREE_PLAY = fields.FREE_PLAY;
    static inline bool& DEMO = fields.DEMO;
    static inline bool& AAMS = fields.AAMS;
    static inline pugi::xml_document& MOBILE_SETTINGS = fields.MOBILE_SETTINGS;
    static inline std::string& SERVER = fields.SERVER;
    static inline std::string& SERVER_PATH = fields.SERVER_PATH;
    static inline double& SOCKET_PORT = fields.SOCKET_PORT;
    static inline bool& SOCKET_TLS = fields.SOCKET_TLS;
    static inline std::string& USER_ID = fields.USER_ID;
    static inline std::string& PLAY_SESSION_ID = fields.PLAY_SESSION_ID;
    static inline std::string& USER_NAME = fields.USER_NAME;
    static inline std::string& CASINO_ID = fields.CASINO_ID;
    static inline std::string& TABLE_ID = fields.TABLE_ID;
    static inline std::string& TABLE_NAME = fields.TABLE_NAME;
    static inline double& TABLE_MAX = fields.TABLE_MAX;
    static inline std::string& VIRTUAL_TABLE_ID = fields.VIRTUAL_TABLE_ID;
    static inline std::string& ROOM_ID = fields.ROOM_ID;
    static inline std::string& VIDEO_QUALITY = fields.VIDEO_QUALITY;
    static inline std::string& TRV_SESSION_ID = fields.TRV_SESSION_ID;

    // Server paths and URLs.
    static inline std::string& GAME_CONTEXT = fields.paths.GAME_CONTEXT;
    static inline std::string& FREE_PLAY_PATH = fields.paths.FREE_PLAY_PATH;
    static inline std::string& REAL_PLAY_PATH = fields.paths.REAL_PLAY_PATH;
    static inline std::string& GLOBAL_URLS_XML = fields.paths.GLOBAL_URLS_XML;
    static inline std::string& SETTINGS_XML = fields.paths.SETTINGS_XML;
    static inline std::string& LANGUAGE_PATH = fields.paths.LANGUAGE_PATH;
    static inline std::string& STYLE_PATH = fields.paths.STYLE_PATH;
    static inline std::string& TABLE_CONFIG_JSP_PATH = fields.paths.TABLE_CONFIG_JSP_PATH;
    static inline std::string& BALANCE_JSP_PATH = fields.paths.BALANCE_JSP_PATH;
    static inline std::string& FREE_PLAY_BALANCE_JSP_PATH = fields.paths.FREE_PLAY_BALANCE_JSP_PATH;
    static inline std::string& LOGGING_JSP = fields.paths.LOGGING_JSP;
    static inline std::string& USER_AUTH_PATH = fields.paths.USER_AUTH_PATH;
    static inline std::string& LOGIN_PATH = fields.paths.LOGIN_PATH;

    // From the settings file (applySettings).
    static inline std::string& FREE_PLAY_HOST = fields.FREE_PLAY_HOST;
    static inline std::string& REAL_PLAY_HOST = fields.REAL_PLAY_HOST;
    static inline std::string& SITE_URL = fields.SITE_URL;
    static inline std::string& AFFILIATE_ID = fields.AFFILIATE_ID;
    static inline std::string& MAIN_SITE_URL = fields.MAIN_SITE_URL;
    static inline std::string& DEFAULT_VIDEO_HOST = fields.DEFAULT_VIDEO_HOST;
    static inline std::optional<std::string>& FEATURES = fields.FEATURES;
    static inline bool& SPEAK_RESULTS = fields.SPEAK_RESULTS;

    // The application's launch parameters by name ("AAMS", "no_idle").
    static inline std::map<std::string, std::string>& LAUNCH_PARAMETERS = fields.LAUNCH_PARAMETERS;

    // Applies the settings file's values: FREE_PLAY_HOST, REAL_PLAY_HOST, SITE_URL (which also
    // makes LOGIN_PATH), AFFILIATE_ID, MAIN_SITE_URL, DEFAULT_VIDEO_HOST, SOCKET_PORT, SOCKET_TLS,
    // FEATURES and SPEAK_RESULTS. Keys that are missing leave their fields alone; a SOCKET_PORT
    // that is not a port from 1 to 65535, each FEATURES item that names no feature, and a
    // SOCKET_TLS or SPEAK_RESULTS other than "1", "true", "on", "0", "false" or "off" are traced
    // and ignored. The values of
    // OPERATOR_ID, OPERATOR_PASSWORD and
    // TERMINAL_ID are registered as trace secrets; other keys are ignored.
    static void applySettings(const std::map<std::string, std::string>& settings);
    static void applyLaunchParameters(const std::map<std::string, std::string>& parameters);
    // Takes the launch document's session ("session", may be absent) as PLAY_SESSION_ID and
    // keeps it out of the trace.
    static void usePlaySession(const std::string& session);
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
    static void reset() { fields = GlobalConfigFields{}; }
};

}  // namespace roulette
