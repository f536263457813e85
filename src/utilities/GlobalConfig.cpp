/*
 * Fills the shared registry fields from four sources: the settings file, the launch parameters,
 * the chosen casino host and each balance document. Order matters because later steps read what
 * earlier ones stored. `useHost` must set SERVER_PATH before `mobile` puts it in front of the
 * paths, and `updateFromBalance` consults the launch parameters through `launchFlag`. Bad setting
 * values are traced and leave the field as it was, so a faulty file never stops the start.
 */
#include "utilities/GlobalConfig.h"

#include "utilities/Debug.h"
#include "utilities/Features.h"

#include <charconv>

namespace roulette {
namespace {

// A key that is present with an empty value still overwrites the field; only a missing key keeps
// the default.
void assignIfPresent(const std::map<std::string, std::string>& settings, const char* key, std::string& field) {
    const auto it = settings.find(key);
    if (it != settings.end())
        field = it->second;
}

// A switch of the settings file: "1", "true", "on" or "0", "false", "off"; anything else is
// traced and leaves the field as it was.
void assignSwitchIfPresent(const std::map<std::string, std::string>& settings, const char* key, bool& field) {
    const auto it = settings.find(key);
    if (it == settings.end())
        return;
    const std::string& text = it->second;
    // The comparison is exact, so "TRUE" or " on" falls through to the trace and changes nothing.
    if (text == "1" || text == "true" || text == "on") {
        field = true;
    } else if (text == "0" || text == "false" || text == "off") {
        field = false;
    } else {
        Debug::log("[CONFIG] " + std::string(key) + " \"" + text + "\" is neither on nor off; keeping " +
                   (field ? "on" : "off"));
    }
}

// pugixml yields null nodes and empty text for whatever is missing, so a document without a root
// or without this child gives "".
std::string childText(const pugi::xml_document& document, const char* name) {
    return document.document_element().child(name).text().get();
}

}  // namespace

void GlobalConfig::applySettings(const std::map<std::string, std::string>& settings) {
    // The operator credentials are not registry fields, but they must never reach the trace.
    for (const char* secret : {"OPERATOR_ID", "OPERATOR_PASSWORD", "TERMINAL_ID"}) {
        // This loop comes first so that the lines traced further down already have these values
        // blanked.
        const auto it = settings.find(secret);
        if (it != settings.end())
            Debug::addSecret(it->second);
    }
    assignIfPresent(settings, "FREE_PLAY_HOST", FREE_PLAY_HOST);
    assignIfPresent(settings, "REAL_PLAY_HOST", REAL_PLAY_HOST);
    assignIfPresent(settings, "AFFILIATE_ID", AFFILIATE_ID);
    assignIfPresent(settings, "MAIN_SITE_URL", MAIN_SITE_URL);
    assignIfPresent(settings, "DEFAULT_VIDEO_HOST", DEFAULT_VIDEO_HOST);
    if (settings.count("SITE_URL") != 0) {
        SITE_URL = settings.at("SITE_URL");
        // Built from the constant, not from the current LOGIN_PATH, so applying settings again
        // doesn't stack prefixes.
        LOGIN_PATH = SITE_URL + GlobalConfigPaths::kLoginService;
    }
    if (const auto features = settings.find("FEATURES"); features != settings.end()) {
        // The list is stored whole, unknown names included. An empty text is stored too, which
        // differs from leaving the optional unset.
        FEATURES = features->second;
        for (const std::string& unknown : Features::unknownNames(features->second))
            Debug::log("[CONFIG] FEATURES names no feature: \"" + unknown + "\"");
    }
    const auto port = settings.find("SOCKET_PORT");
    if (port != settings.end()) {
        const std::string& text = port->second;
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // `from_chars` stops at the first non-digit, so the end check is what rejects "5654x"; ""
        // fails through `ec`, and "70000" through the range.
        if (ec == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 65535) {
            SOCKET_PORT = value;
        } else {
            Debug::log("[CONFIG] SOCKET_PORT \"" + text + "\" is not a port; keeping " +
                       std::to_string(static_cast<int>(SOCKET_PORT)));
        }
    }
    assignSwitchIfPresent(settings, "SOCKET_TLS", SOCKET_TLS);
    assignSwitchIfPresent(settings, "SPEAK_RESULTS", SPEAK_RESULTS);
}

void GlobalConfig::applyLaunchParameters(const std::map<std::string, std::string>& parameters) {
    LAUNCH_PARAMETERS = parameters;
}

void GlobalConfig::usePlaySession(const std::string& session) {
    PLAY_SESSION_ID = session;
    Debug::addSecret(session);
}

bool GlobalConfig::launchFlag(const std::string& name) {
    const auto it = LAUNCH_PARAMETERS.find(name);
    return it != LAUNCH_PARAMETERS.end() && it->second == "1";
}

std::string GlobalConfig::hostName(const std::string& hostAndPort) {
    if (hostAndPort.starts_with('[')) {
        const auto close = hostAndPort.find(']');
        // For "[::1]:8443" `close` is 4, so three characters from index 1 give "::1". Without a
        // closing bracket the text is returned unchanged.
        return close == std::string::npos ? hostAndPort : hostAndPort.substr(1, close - 1);
    }
    const auto colon = hostAndPort.find(':');
    // More than one colon without brackets is a bare IPv6 address with no port.
    if (colon == std::string::npos || hostAndPort.find(':', colon + 1) != std::string::npos)
        return hostAndPort;
    return hostAndPort.substr(0, colon);
}

void GlobalConfig::useHost(const std::string& hostAndPort) {
    SERVER = hostName(hostAndPort);
    SERVER_PATH = "https://" + hostAndPort;
}

void GlobalConfig::updateFromBalance(const pugi::xml_document& balance) {
    const std::string userId = childText(balance, "userid");
    const std::string server = childText(balance, "server");
    const std::string casinoId = childText(balance, "casinoid");
    if (!userId.empty())
        USER_ID = userId;
    // Only SERVER changes here; SERVER_PATH and the paths already prefixed with it keep the host
    // given to `useHost`.
    if (!server.empty())
        SERVER = server;
    if (!casinoId.empty())
        CASINO_ID = casinoId;
    if (launchFlag("AAMS") || childText(balance, "aams_flag") == "1")
        AAMS = true;
}

void GlobalConfig::mobile() {
    // Each path is rewritten in place, so a second call would add the prefix twice.
    STYLE_PATH = SERVER_PATH + STYLE_PATH;
    LANGUAGE_PATH = SERVER_PATH + LANGUAGE_PATH;
    BALANCE_JSP_PATH = SERVER_PATH + BALANCE_JSP_PATH;
    FREE_PLAY_BALANCE_JSP_PATH = SERVER_PATH + FREE_PLAY_BALANCE_JSP_PATH;
    TABLE_CONFIG_JSP_PATH = SERVER_PATH + TABLE_CONFIG_JSP_PATH;
    LOGGING_JSP = SERVER_PATH + LOGGING_JSP;
}

}  // namespace roulette
