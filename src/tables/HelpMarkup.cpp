#include "tables/HelpMarkup.h"

#include "utilities/HtmlSubset.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace roulette {

namespace {

// The local name of an element, without a namespace prefix, in lower case.
std::string nameOf(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const auto colon = name.rfind(':');
    std::string local(colon == std::string_view::npos ? name : name.substr(colon + 1));
    std::transform(local.begin(), local.end(), local.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return local;
}

void open(HtmlSubset& subset, const pugi::xml_node& element) {
    HtmlSubset::Attributes attributes;
    for (const pugi::xml_attribute attribute : element.attributes()) {
        attributes.emplace_back(attribute.name(), attribute.value());
    }
    subset.open(nameOf(element), attributes);
}

// Feeds every node below `root` in document order. The walk climbs back through parent
// links instead of recursing, so a document nested any depth takes no stack.
void write(HtmlSubset& subset, const pugi::xml_node& root) {
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            subset.text(HtmlSubset::escaped(node.value()));
        } else if (node.type() == pugi::node_element) {
            open(subset, node);
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            subset.close(nameOf(node));
        }
        // comments, processing instructions and declarations leave nothing
        while (!node.next_sibling() && node.parent() != root) {
            node = node.parent();
            subset.close(nameOf(node));
        }
        node = node.next_sibling();
    }
}

}  // namespace

bool HelpMarkup::parse(pugi::xml_document& document, const std::string& text) {
    constexpr unsigned kOptions = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_doctype;
    return static_cast<bool>(document.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8));
}

std::string HelpMarkup::toRichText(const pugi::xml_document& document, double baseSize) {
    HtmlSubset subset(baseSize, true, HtmlSubset::Links::Kept);
    write(subset, document);
    return subset.finish();
}

}  // namespace roulette
