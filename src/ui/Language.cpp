/*
 * Holds the language document and answers lookups from it through DocumentEntries, starting with
 * the embedded table that the constructor loads.
 */
#include "ui/Language.h"

#include "ui/EmbeddedDocuments.h"
#include "utilities/DocumentEntries.h"

namespace roulette {

Language& Language::getInstance() {
    static Language instance;
    return instance;
}

Language::Language() {
    restoreBuiltIn();
}

void Language::restoreBuiltIn() {
    DocumentEntries::parseBuiltIn(document, embeddedLanguageXml());
    builtIn = true;
}

void Language::xml(const pugi::xml_document& source) {
    // Resetting a document from itself would empty it before the copy, so passing back what xml()
    // returned changes nothing.
    if (&source != &document) {
        document.reset(source);
        builtIn = false;
    }
}

std::string Language::getProperty(std::string_view key) const {
    return DocumentEntries::text(DocumentEntries::entry(document, key));
}

std::string Language::getAttribute(std::string_view key, std::string_view name) const {
    return DocumentEntries::attribute(document, key, name);
}

}  // namespace roulette
