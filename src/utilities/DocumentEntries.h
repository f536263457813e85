#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace roulette {

// Entries of a key-value document: each direct child element of the root is one entry,
// named by its key, its text the value. Nested elements are never entries.
class DocumentEntries {
public:
    // The entry named `key`; a null node when the document has no such direct child.
    [[nodiscard]] static pugi::xml_node entry(const pugi::xml_document& document, std::string_view key);
    // The entry's text (its character data and CDATA sections joined); empty for a null node.
    [[nodiscard]] static std::string text(const pugi::xml_node& entry);
    // The value of attribute `name` on the entry `key`; empty when either is missing.
    [[nodiscard]] static std::string attribute(const pugi::xml_document& document, std::string_view key,
                                               std::string_view name);
    // Parses built-in document text; a fault in it is a build error, so this never fails quietly.
    static void parseBuiltIn(pugi::xml_document& document, std::string_view text);
};

}  // namespace roulette
