#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace roulette {

// Turns the help document from the server into the rich text a text field shows, keeping
// only what changes the look of the text: paragraphs (with align), line breaks, bold,
// italic, underline, font colour, size and face, lists and links. Scripts, style sheets,
// images, objects and forms go with everything inside them; any other element is dropped
// while its text stays; only the attributes named are kept, each checked for its form. A
// link keeps its address only when it is an http or https address; otherwise its text
// stays as plain text. Text is escaped, so the result never holds markup the document did
// not pass through these rules.
class HelpMarkup {
public:
    // Parses the help document keeping the blanks between elements ("<b>a</b> <i>b</i>"),
    // with no DTD and no entities beyond the predefined ones; false when it is not XML.
    [[nodiscard]] static bool parse(pugi::xml_document& document, const std::string& text);
    // Rich text (HTML) of every element of the document, root included. `baseSize` is
    // the pixel size that relative font sizes ("+2") start from.
    [[nodiscard]] static std::string toRichText(const pugi::xml_document& document, double baseSize);
    // True for an http or https address with a host and no blanks or control characters.
    [[nodiscard]] static bool isOpenableLink(std::string_view url);
};

}  // namespace roulette
