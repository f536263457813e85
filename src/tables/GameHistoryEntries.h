#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace roulette {

// The player's game history document as the history window shows it: the root's `currency`
// attribute and one entry per `item` child, in document order. `time` loses its last two
// characters (the server sends a fraction of a second); stake and win stay as sent. A server
// may name each item's game (`game_id`), the key its result is listed by among the recent
// results (`result_id`; the game id where the server gives none, for a casino that keys both
// alike) and its winning number (`result`, -1 for a cancelled game); each is empty when it
// does not. The window shows none of them.
struct GameHistoryEntry {
    std::string time;
    std::string bet;
    std::string win;
    std::string gameId;
    std::string result;
    std::string resultKey;
};

struct GameHistoryEntries {
    std::string currency;
    std::vector<GameHistoryEntry> items;

    [[nodiscard]] static GameHistoryEntries read(const pugi::xml_document& document);
    // The text without its last two characters; empty when it has two or fewer.
    [[nodiscard]] static std::string shortenedTime(const std::string& time);
};

}  // namespace roulette
