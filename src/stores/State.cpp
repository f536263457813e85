/*
 * Holds one document for the process, copied in whole and read by name; a number is the property's
 * text converted on each read.
 */
#include "stores/State.h"

#include "utilities/DocumentEntries.h"
#include "utilities/Utils.h"

namespace roulette {

State& State::getInstance() {
    static State instance;
    return instance;
}

void State::xml(const pugi::xml_document& source) {
    // Skipped for the held document itself, which reset would empty before copying.
    if (&source != &document)
        document.reset(source);
}

std::string State::getProperty(std::string_view name) const {
    return DocumentEntries::text(DocumentEntries::entry(document, name));
}

double State::getPropertyAsNumber(std::string_view name) const {
    return Utils::toNumber(getProperty(name));
}

}  // namespace roulette
