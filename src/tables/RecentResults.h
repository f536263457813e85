#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roulette {

// One line of the recent results: the key of the game's result and the winning number,
// or kCancelled for a cancelled game.
struct RecentResult {
    static constexpr int kCancelled = -1;
    std::string id;
    int value = 0;
};

// How a row of the recent results strip shows an entry.
enum class ResultColumn { Left, Centre, Right };
struct ResultLook {
    std::string text;
    std::uint32_t color = 0;  // 0xRRGGBB
    ResultColumn column = ResultColumn::Centre;
};

// The list of recent results, newest first, and its rules. Nothing is added before the
// history document has been loaded; an announcement whose `id` is already listed is
// dropped; every new entry pushes the oldest one out, so the list keeps the length the
// document gave it (an empty list grows to one entry).
class RecentResults {
public:
    static constexpr int kRows = 15;

    // The history (or statistics) address with "#COUNT#" replaced by `count` and "#TABLE_ID#" by `tableId`.
    [[nodiscard]] static std::string address(const std::string& pattern, const std::string& tableId, int count = kRows);

    // Every `result` under the root's `recentresults`, in document order; a result with empty
    // text is 0. Results whose text is not a number from -1 to 36 are left out.
    [[nodiscard]] static std::vector<RecentResult> read(const pugi::xml_document& document);
    // The list becomes read(document); it counts as loaded afterwards, also when the document
    // held no result.
    void load(const pugi::xml_document& document);
    // The id and value of an announced `gameresult` or `canceled` element: the value is the
    // leading number of the element's text, -1 when it has no text; nothing when the number
    // is not -1 to 36 or the text starts with none.
    [[nodiscard]] static std::optional<RecentResult> announced(const pugi::xml_node& element);
    // Adds announced(element) unless its id is already listed; true when it was entered.
    bool announce(const pugi::xml_node& element);

    [[nodiscard]] bool loaded() const { return historyLoaded; }
    [[nodiscard]] const std::vector<RecentResult>& entries() const { return list; }
    // The entries a strip of kRows rows shows: at most the first kRows.
    [[nodiscard]] std::size_t shownCount() const;

    // Row text, colour and column of a value: red left in FF0000, black right in FFAF32,
    // 0 centred in 00FF00, a cancelled game as a white "X" in the centre.
    [[nodiscard]] static ResultLook look(int value);

private:
    std::vector<RecentResult> list;
    bool historyLoaded = false;
};

}  // namespace roulette
