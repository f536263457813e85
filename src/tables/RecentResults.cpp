/*
 * Reads roulette results from XML and maintains the list of recent ones. load replaces the list
 * from the history document; after that announce puts new results at its front, and until then it
 * turns them away. read and announced parse without touching the list, so they can be used on
 * their own. look gives the text, colour and column for a value.
 */
#include "tables/RecentResults.h"

#include "platform/HttpTransport.h"
#include "utilities/Utils.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace roulette {

namespace {

// The cast is needed because isspace is undefined for a negative char, such as a UTF-8 byte where
// char is signed.
bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The integer at the start of `text`; nothing when it does not start with one.
std::optional<int> leadingNumber(std::string_view text, bool wholeText) {
    text = trimmed(text);
    int value = 0;
    // from_chars skips no leading blanks, hence the trimming above, and reports an error for a
    // number too large for an int.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    if (wholeText && end != text.data() + text.size()) {
        return std::nullopt;
    }
    // Without wholeText, words may follow after a blank: "17 red" gives 17 here, while wholeText
    // refuses it above.
    if (!wholeText && end != text.data() + text.size() && !isBlank(*end)) {
        return std::nullopt;  // "17abc" is no result
    }
    return value;
}

bool isResultValue(int value) {
    return value >= RecentResult::kCancelled && value <= 36;
}

}  // namespace

std::string RecentResults::address(const std::string& pattern, const std::string& tableId, int count) {
    // The table id comes from the server: encoded, so it cannot add a parameter.
    return Utils::replace(Utils::replace(pattern, "#COUNT#", std::to_string(count)), "#TABLE_ID#", urlEncode(tableId));
}

std::vector<RecentResult> RecentResults::read(const pugi::xml_document& document) {
    std::vector<RecentResult> list;
    for (const pugi::xml_node result : document.document_element().child("recentresults").children("result")) {
        const std::string_view text = result.text().get();
        // An empty element counts as zero here, whereas announced takes an empty one as cancelled.
        const std::optional<int> value = trimmed(text).empty() ? std::optional<int>(0) : leadingNumber(text, true);
        if (value && isResultValue(*value)) {
            list.push_back({result.attribute("id").value(), *value});
        }
    }
    return list;
}

void RecentResults::load(const pugi::xml_document& document) {
    list = read(document);
    historyLoaded = true;
}

std::optional<RecentResult> RecentResults::announced(const pugi::xml_node& element) {
    const std::string_view text = element.text().get();
    int value = RecentResult::kCancelled;
    if (!trimmed(text).empty()) {
        const std::optional<int> number = leadingNumber(text, false);
        if (!number || !isResultValue(*number)) {
            return std::nullopt;  // a result that names no pocket
        }
        value = *number;
    }
    return RecentResult{element.attribute("id").value(), value};
}

bool RecentResults::announce(const pugi::xml_node& element) {
    if (!historyLoaded) {
        return false;
    }
    std::optional<RecentResult> result = announced(element);
    if (!result) {
        return false;  // a result that names no pocket is not listed
    }
    // A result repeated under a listed id is turned away before the list changes.
    for (const RecentResult& entry : list) {
        if (entry.id == result->id) {
            return false;
        }
    }
    // Dropping the last entry keeps a filled list at its length: ten entries are still ten after
    // the insert.
    if (!list.empty()) {
        list.pop_back();
    }
    list.insert(list.begin(), std::move(*result));
    return true;
}

std::size_t RecentResults::shownCount() const {
    return std::min<std::size_t>(list.size(), kRows);
}

// Red goes left and black right; what is neither, apart from the X, is green in the centre.
ResultLook RecentResults::look(int value) {
    const std::string colour = Utils::findRouletteBetspotColor(value);
    if (colour == "C") {
        return {"X", 0xFFFFFF, ResultColumn::Centre};
    }
    if (colour == "RED") {
        return {std::to_string(value), 0xFF0000, ResultColumn::Left};
    }
    if (colour == "BLACK") {
        return {std::to_string(value), 0xFFAF32, ResultColumn::Right};
    }
    return {std::to_string(value), 0x00FF00, ResultColumn::Centre};
}

}  // namespace roulette
