#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace roulette {

// The player's game history document as the history window shows it: the root's `currency`
// attribute and one entry per `item` child, in document order. `time` loses its last two
// characters (the server sends a fraction of a second); stake and win stay as sent. A server
// may name each item's game (`game_id`), the key its result is listed by among the recent
// results (`result_id`; the game id where the server gives none, for a casino that keys both
// alike) and its winning number (`result`, -1 for a cancelled game); each is empty when it
// does not, and the table's count of the game (`game_number`, the "GAME NO." the player saw).
// The window shows the game by its count (by its id where the server gives no count) and its
// winning number.
struct GameHistoryEntry {
    std::string time;
    std::string bet;
    std::string win;
    std::string gameId;
    std::string result;
    std::string resultKey;
    std::string gameNumber;

    // The game as the window names it: its count, else its id.
    [[nodiscard]] const std::string& shownGame() const { return gameNumber.empty() ? gameId : gameNumber; }
    // The winning number, 0 to 36; none for a cancelled game or a result the server did not
    // give or gave out of range.
    [[nodiscard]] std::optional<int> winningNumber() const;
    [[nodiscard]] bool cancelled() const { return result == "-1"; }
    // The time split at its last blank: the day ("2026-12-23") and the time of day
    // ("16:05:01"); a time without a blank is all time of day.
    [[nodiscard]] std::string day() const;
    [[nodiscard]] std::string timeOfDay() const;
};

struct GameHistoryEntries {
    std::string currency;
    std::vector<GameHistoryEntry> items;

    [[nodiscard]] static GameHistoryEntries read(const pugi::xml_document& document);
    // The text without its last two characters; empty when it has two or fewer.
    [[nodiscard]] static std::string shortenedTime(const std::string& time);
};

}  // namespace roulette
