#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace roulette {

// The table configuration document, received once at start-up. Its settings are the
// attributes of the root's direct child "gameconfig-param" ("demo", "low_mob",
// "straight_bet_min", ...); a missing one reads as the empty text, and as 0 as a number.
class TableConfig {
public:
    static TableConfig& getInstance();

    [[nodiscard]] const pugi::xml_document& xml() const { return document; }
    // Keeps a copy of `source`, replacing the document held.
    void xml(const pugi::xml_document& source);

    [[nodiscard]] std::string getProperty(std::string_view name) const;
    // The property as a decimal number, by the same rule as State.
    [[nodiscard]] double getPropertyAsNumber(std::string_view name) const;

    TableConfig(const TableConfig&) = delete;
    TableConfig& operator=(const TableConfig&) = delete;

private:
    TableConfig() = default;
    pugi::xml_document document;
};

}  // namespace roulette
