/*
 * Merges a table of changes into a base table, entry by entry on the parsed trees, and lists the
 * base keys that the changes lack.
 */
#include "ui/LanguageOverlay.h"

#include "utilities/DocumentEntries.h"

#include <sstream>

namespace roulette {

LanguageOverlay::Result LanguageOverlay::merge(std::string_view base, std::string_view changes) {
    pugi::xml_document merged;
    pugi::xml_document overlay;
    // The default parse options drop the XML declaration; the extra flag keeps the base's own for
    // the saved text.
    if (!merged.load_buffer(base.data(), base.size(), pugi::parse_default | pugi::parse_declaration) ||
        !merged.document_element())
        return {{}, "the base table is not a document"};
    if (!overlay.load_buffer(changes.data(), changes.size()) || !overlay.document_element())
        return {{}, "the changes are not a document"};
    pugi::xml_node root = merged.document_element();
    for (const pugi::xml_node change : overlay.document_element().children()) {
        if (change.type() != pugi::node_element)
            continue;
        const pugi::xml_node replaced = DocumentEntries::entry(merged, change.name());
        if (replaced) {
            // The old entry marks the place, so the copy goes in before it is removed: a, b, c
            // with a new b passes through a, b, b', c to a, b', c. Looking keys up in the merged
            // tree also covers entries appended earlier in this loop.
            root.insert_copy_after(change, replaced);
            root.remove_child(replaced);
        } else {
            root.append_copy(change);
        }
    }
    std::ostringstream out;
    merged.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return {out.str(), {}};
}

std::vector<std::string> LanguageOverlay::keysNotIn(const pugi::xml_document& base, const pugi::xml_document& changes) {
    std::vector<std::string> keys;
    for (const pugi::xml_node entry : base.document_element().children()) {
        if (entry.type() == pugi::node_element && !DocumentEntries::entry(changes, entry.name()))
            keys.emplace_back(entry.name());
    }
    return keys;
}

}  // namespace roulette
