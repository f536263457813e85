#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace roulette {

// The process-wide style store: colours (six hexadecimal digits, no prefix), switches,
// numbers and paths under case-sensitive keys. Starts with the built-in 73-entry document;
// a document given to it replaces the defaults as a whole. Missing entries and attributes
// yield the empty text, and black as a colour.
class Style {
public:
    static Style& getInstance();

    [[nodiscard]] const pugi::xml_document& xml() const { return document; }
    // Replaces the whole document with a copy of `source`.
    void xml(const pugi::xml_document& source);

    [[nodiscard]] std::string getProperty(std::string_view key) const;
    [[nodiscard]] std::string getAttribute(std::string_view key, std::string_view name) const;
    // Sets the entry's text, adding the entry when it does not exist yet.
    void setProperty(std::string_view key, std::string_view value);
    // "0x" put in front of the entry's text, read as a hexadecimal number: "F5AC02" gives
    // 16100354. Text that then does not parse ("0xFF0000", "#FF0000", "", "red") gives 0.
    [[nodiscard]] std::uint32_t getPropertyAsColor(std::string_view key) const;

    // Puts the built-in document back in force (for tests and for a start-up that is rerun).
    void restoreBuiltIn();

    Style(const Style&) = delete;
    Style& operator=(const Style&) = delete;

private:
    Style();
    pugi::xml_document document;
};

}  // namespace roulette
