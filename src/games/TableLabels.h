#pragma once

#include <QString>

#include <string_view>

namespace roulette {

// The betting table's own words: the outside spots' labels and the table's buttons, each the
// language document's entry of its key when it has one, else the built-in English text.
class TableLabels {
public:
    TableLabels() = delete;

    // The label of an outside spot of either layout; empty for a spot that has none (the
    // numbers, and red and black, which show a diamond).
    [[nodiscard]] static QString outside(int index);
    // A key's text ("tablelogout", "tablesite", "tablegameinprogress"); empty for an unknown key.
    [[nodiscard]] static QString text(std::string_view key);
};

}  // namespace roulette
