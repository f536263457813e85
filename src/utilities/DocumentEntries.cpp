/*
 * Reads key-value XML documents through pugixml, where a missing entry is a null node with no
 * children and empty attributes, so the lookups chain without null checks.
 */
#include "utilities/DocumentEntries.h"

#include <stdexcept>

namespace roulette {

pugi::xml_node DocumentEntries::entry(const pugi::xml_document& document, std::string_view key) {
    // The key is copied because `child` needs a terminated string; of several entries with one key
    // the first is returned.
    return document.document_element().child(std::string(key).c_str());
}

std::string DocumentEntries::text(const pugi::xml_node& entry) {
    std::string out;
    for (const pugi::xml_node child : entry.children()) {
        // Text inside nested elements is left out: "a", an element holding "b", then "c" give
        // "ac".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
    }
    return out;
}

std::string DocumentEntries::attribute(const pugi::xml_document& document, std::string_view key,
                                       std::string_view name) {
    return entry(document, key).attribute(std::string(name).c_str()).value();
}

void DocumentEntries::parseBuiltIn(pugi::xml_document& document, std::string_view text) {
    // Default options: no DTD processing; only the predefined entities are expanded.
    const auto result = document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw std::logic_error(std::string("built-in document does not parse: ") + result.description());
}

}  // namespace roulette
