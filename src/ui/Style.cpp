/*
 * Keeps one process-wide XML document of style entries, loaded from the embedded defaults at
 * construction, and reads them as text, attributes or colours. A new document can replace it as a
 * whole, while setProperty changes a single entry in place. Colours are parsed from the entry's
 * text on each call, so a changed entry takes effect at the next read.
 */
#include "ui/Style.h"

#include "ui/EmbeddedDocuments.h"
#include "utilities/DocumentEntries.h"

#include <charconv>

namespace roulette {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads "0x" + text as a hexadecimal number; 0 when that is not a whole hexadecimal number.
std::uint32_t parseColor(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // Eight hexadecimal digits fill 32 bits exactly, so text that passes cannot overflow the
    // value.
    if (text.empty() || text.size() > 8)
        return 0;
    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    // from_chars takes no prefix in base 16: for "0xFF" it reads the 0 and stops at the x, short
    // of the end.
    if (ec != std::errc() || ptr != end)
        return 0;
    return value;
}

}  // namespace

Style& Style::getInstance() {
    static Style instance;
    return instance;
}

Style::Style() {
    restoreBuiltIn();
}

void Style::restoreBuiltIn() {
    DocumentEntries::parseBuiltIn(document, embeddedStyleXml());
}

void Style::xml(const pugi::xml_document& source) {
    if (&source != &document)
        document.reset(source);
}

std::string Style::getProperty(std::string_view key) const {
    return DocumentEntries::text(DocumentEntries::entry(document, key));
}

std::string Style::getAttribute(std::string_view key, std::string_view name) const {
    return DocumentEntries::attribute(document, key, name);
}

void Style::setProperty(std::string_view key, std::string_view value) {
    pugi::xml_node root = document.document_element();
    if (!root)
        root = document.append_child("style");
    // A string_view need not end in a null character, which pugixml's C-string calls rely on.
    const std::string name(key);
    pugi::xml_node entry = root.child(name.c_str());
    if (!entry)
        entry = root.append_child(name.c_str());
    entry.text().set(std::string(value).c_str());
}

std::uint32_t Style::getPropertyAsColor(std::string_view key) const {
    return parseColor(getProperty(key));
}

}  // namespace roulette
