/*
 * Holds the one shared configuration document and looks settings up in it on each call.
 */
#include "stores/TableConfig.h"

#include "utilities/DocumentEntries.h"
#include "utilities/Utils.h"

namespace roulette {

TableConfig& TableConfig::getInstance() {
    static TableConfig instance;
    return instance;
}

void TableConfig::xml(const pugi::xml_document& source) {
    // reset empties the held document before copying, so copying it from itself would leave
    // nothing.
    if (&source != &document)
        document.reset(source);
}

std::string TableConfig::getProperty(std::string_view name) const {
    return DocumentEntries::attribute(document, "gameconfig-param", name);
}

double TableConfig::getPropertyAsNumber(std::string_view name) const {
    return Utils::toNumber(getProperty(name));
}

}  // namespace roulette
