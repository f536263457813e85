#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace roulette {

// The process-wide text store. It starts with the built-in English table and, once given a
// document, answers every lookup from that document alone (no fallback to the built-in
// table). Keys are the names of the root's direct children, case-sensitive; a missing key
// or attribute yields the empty text. Placeholders ("#bet#") are left for the caller.
class Language {
public:
    static Language& getInstance();

    [[nodiscard]] const pugi::xml_document& xml() const { return document; }
    // Replaces the whole document with a copy of `source`.
    void xml(const pugi::xml_document& source);

    [[nodiscard]] std::string getProperty(std::string_view key) const;
    [[nodiscard]] std::string getAttribute(std::string_view key, std::string_view name) const;

    // Puts the built-in table back in force (for tests and for a start-up that is rerun).
    void restoreBuiltIn();
    // Whether the built-in table is in force: no language document has been given yet.
    [[nodiscard]] bool holdsBuiltIn() const { return builtIn; }

    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

private:
    Language();
    pugi::xml_document document;
    bool builtIn = true;
};

}  // namespace roulette
