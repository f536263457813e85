/*
 * Turns the history document into plain text entries and derives the displayed values from them on
 * request. Missing attributes read as empty text, so an incomplete item still yields an entry.
 */
#include "tables/GameHistoryEntries.h"

#include "utilities/Utf8.h"

#include <charconv>

namespace roulette {

std::optional<int> GameHistoryEntry::winningNumber() const {
    int number = -1;
    const char* end = result.data() + result.size();
    const auto parsed = std::from_chars(result.data(), end, number);
    // The whole text must be a number: "17x" stops before the end and is refused, while "-1"
    // parses but fails the range check.
    if (result.empty() || parsed.ec != std::errc() || parsed.ptr != end || number < 0 || number > 36) {
        return std::nullopt;
    }
    return number;
}

std::string GameHistoryEntry::day() const {
    // For "2026-12-23 16:05:01" the blank is at 10: the day is the first 10 characters,
    // timeOfDay() starts at 11.
    const std::size_t blank = time.rfind(' ');
    return blank == std::string::npos ? std::string() : time.substr(0, blank);
}

std::string GameHistoryEntry::timeOfDay() const {
    const std::size_t blank = time.rfind(' ');
    return blank == std::string::npos ? time : time.substr(blank + 1);
}

GameHistoryEntries GameHistoryEntries::read(const pugi::xml_document& document) {
    GameHistoryEntries entries;
    const pugi::xml_node root = document.document_element();
    entries.currency = root.attribute("currency").value();
    for (const pugi::xml_node item : root.children("item")) {
        const pugi::xml_attribute key = item.attribute("result_id");
        // Values are matched to the fields of GameHistoryEntry by position, so both orders must
        // change together.
        entries.items.push_back(
            {shortenedTime(item.attribute("time").value()), item.attribute("amount").value(),
             item.attribute("payoff").value(), item.attribute("game_id").value(), item.attribute("result").value(),
             key ? key.value() : item.attribute("game_id").value(), item.attribute("game_number").value()});
    }
    return entries;
}

std::string GameHistoryEntries::shortenedTime(const std::string& time) {
    const std::size_t length = Utf8::length(time);
    // "16:05:01.5" has 10 characters, so the first 8 remain: "16:05:01".
    return length <= 2 ? std::string() : std::string(Utf8::prefix(time, length - 2));
}

}  // namespace roulette
