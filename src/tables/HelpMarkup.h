#pragma once

#include <pugixml.hpp>

#include <string>

namespace roulette {

// Turns the help document from the server into the rich text a text field shows: the document's
// elements go through the text fields' HTML subset (HtmlSubset) with links kept, so only what
// changes the look of the text stays, and a link keeps its address only when it is an http or
// https address. Text is escaped, so the result never holds markup the document did not pass
// through those rules.
class HelpMarkup {
public:
    // Parses the help document keeping the blanks between elements ("<b>a</b> <i>b</i>"),
    // with no DTD and no entities beyond the predefined ones; false when it is not XML.
    [[nodiscard]] static bool parse(pugi::xml_document& document, const std::string& text);
    // Rich text (HTML) of every element of the document, root included. `baseSize` is
    // the pixel size that relative font sizes ("+2") start from.
    [[nodiscard]] static std::string toRichText(const pugi::xml_document& document, double baseSize);
};

}  // namespace roulette
