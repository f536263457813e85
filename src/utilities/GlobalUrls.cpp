/*
 * Turns the server's URL list into the document paths held by GlobalConfig and Config. Each path
 * takes the list's text or a fallback, and the prefix steps then rewrite the results. LANGUAGE,
 * CLIENT and SERVER_PATH must be set beforehand, since their values are built into the paths here.
 */
#include "utilities/GlobalUrls.h"

#include "utilities/Config.h"
#include "utilities/DocumentEntries.h"
#include "utilities/GlobalConfig.h"

#include <optional>
#include <string>

namespace roulette {
namespace {

// The text of the list's key when the root has a child of that name.
std::optional<std::string> value(const pugi::xml_document& list, const char* key) {
    const pugi::xml_node entry = DocumentEntries::entry(list, key);
    if (!entry)
        return std::nullopt;
    // Absent and empty stay distinct, so value_or falls back only for a missing key.
    return DocumentEntries::text(entry);
}

}  // namespace

void GlobalUrls::apply(const pugi::xml_document& list) {
    using G = GlobalConfig;
    const GlobalConfigPaths builtIn;
    G::GAME_CONTEXT = value(list, "context_roulette").value_or("");
    // With no "languages" key and LANGUAGE "en" this starts as "/player/games/languages/en.xml".
    G::LANGUAGE_PATH = value(list, "languages").value_or(builtIn.LANGUAGE_PATH) + G::LANGUAGE + ".xml";
    G::STYLE_PATH = value(list, "styles").value_or(builtIn.STYLE_PATH) + G::CLIENT + ".xml";
    G::LOGGING_JSP = value(list, "logging").value_or(G::LOGGING_JSP);
    G::TABLE_CONFIG_JSP_PATH = value(list, "table_config").value_or(G::TABLE_CONFIG_JSP_PATH);
    G::BALANCE_JSP_PATH = value(list, "balance").value_or(G::BALANCE_JSP_PATH);
    // Must follow the assignments above, which would otherwise replace the prefixed paths.
    G::mobile();
    // The context goes in front of the fallback path too; it is empty when the list names none.
    Config::STATE_JSP_PATH = G::GAME_CONTEXT + value(list, "roulette_state").value_or(Config::STATE_JSP_PATH);
    Config::GAME_DATA_JSP_PATH =
        G::GAME_CONTEXT + value(list, "roulette_gamedata").value_or(Config::GAME_DATA_JSP_PATH);
    Config::PLACE_BETS_JSP = G::GAME_CONTEXT + value(list, "roulette_placebets").value_or(Config::PLACE_BETS_JSP);
    Config::HISTORY_JSP_PATH = value(list, "roulette_history").value_or(Config::HISTORY_JSP_PATH);
    Config::STATISTICS_JSP_PATH = value(list, "roulette_statistics").value_or(Config::STATISTICS_JSP_PATH);
    Config::mobile();
    Config::updateURLS();
}

}  // namespace roulette
