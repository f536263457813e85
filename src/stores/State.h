#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace roulette {

// The table state document ("table", "chip_amounts", "table_bet_min_limit", ...), received
// once at start-up. A property is the text of the root's direct child of that name; a
// missing one reads as the empty text, and as 0 when read as a number.
class State {
public:
    static State& getInstance();

    [[nodiscard]] const pugi::xml_document& xml() const { return document; }
    // Keeps a copy of `source`, replacing the document held.
    void xml(const pugi::xml_document& source);

    [[nodiscard]] std::string getProperty(std::string_view name) const;
    // The property as a decimal number: blanks around it ignored, empty text 0, any other
    // text that is not a number not-a-number (which fails every comparison).
    [[nodiscard]] double getPropertyAsNumber(std::string_view name) const;

    State(const State&) = delete;
    State& operator=(const State&) = delete;

private:
    State() = default;
    pugi::xml_document document;
};

}  // namespace roulette
