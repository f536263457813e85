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

void write(HtmlSubset& subset, const pugi::xml_node& parent) {
    for (const pugi::xml_node node : parent.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            subset.text(HtmlSubset::escaped(node.value()));
        } else if (node.type() == pugi::node_element) {
            const std::string name = nameOf(node);
            HtmlSubset::Attributes attributes;
            for (const pugi::xml_attribute attribute : node.attributes()) {
                attributes.emplace_back(attribute.name(), attribute.value());
            }
            subset.open(name, attributes);
            write(subset, node);
            subset.close(name);
        }
        // comments, processing instructions and declarations leave nothing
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
