#include "tables/HelpMarkup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <regex>
#include <string_view>

namespace roulette {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The local name of an element, without a namespace prefix, in lower case.
std::string nameOf(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const auto colon = name.rfind(':');
    return lower(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool matches(std::string_view value, const std::regex& form) {
    return std::regex_match(value.begin(), value.end(), form);
}

std::string checkedColour(std::string_view value) {
    static const std::regex hex("#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})");
    return matches(value, hex) ? std::string(value) : std::string();
}

std::string checkedFace(std::string_view value) {
    static const std::regex face("[A-Za-z0-9 ,_-]{1,64}");
    return matches(value, face) ? std::string(value) : std::string();
}

std::string checkedSize(std::string_view value, double baseSize) {
    static const std::regex number("([+-]?)([0-9]{1,3})");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(value.begin(), value.end(), match, number)) {
        return {};
    }
    double size = std::stod(match[2].str());
    if (match[1] == "+") {
        size = baseSize + size;
    } else if (match[1] == "-") {
        size = baseSize - size;
    }
    return std::to_string(std::clamp(static_cast<int>(std::lround(size)), 1, 200)) + "px";
}

// Elements that go with everything inside them.
bool isDropped(const std::string& name) {
    static constexpr std::array<std::string_view, 16> dropped = {
        "script", "style", "img",  "image", "object", "embed",    "iframe", "frame",
        "applet", "link",  "meta", "form",  "input",  "textarea", "head",   "title"};
    return std::find(dropped.begin(), dropped.end(), name) != dropped.end();
}

class Writer {
public:
    explicit Writer(double base) : baseSize(base) {}

    void node(const pugi::xml_node& node) {
        switch (node.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out += escaped(node.value());
                return;
            case pugi::node_element:
                element(node);
                return;
            default:
                return;  // comments, processing instructions, declarations
        }
    }

    void children(const pugi::xml_node& parent) {
        for (const pugi::xml_node child : parent.children()) {
            node(child);
        }
    }

    [[nodiscard]] const std::string& result() const { return out; }

private:
    void element(const pugi::xml_node& node) {
        std::string name = nameOf(node);
        if (isDropped(name)) {
            return;
        }
        if (name == "br") {
            out += "<br/>";
            return;
        }
        if (name == "strong") {
            name = "b";
        } else if (name == "em") {
            name = "i";
        } else if (name == "ol") {
            name = "ul";
        }
        std::string open;
        std::string close;
        if (name == "b" || name == "i" || name == "u" || name == "ul" || name == "li") {
            open = "<" + name + ">";
            close = "</" + name + ">";
        } else if (name == "p") {
            const std::string align = lower(node.attribute("align").value());
            const bool known = align == "left" || align == "center" || align == "right" || align == "justify";
            open = known ? "<p align=\"" + align + "\">" : "<p>";
            close = "</p>";
        } else if (name == "font") {
            open = "<span" + fontStyle(node) + ">";
            close = "</span>";
        } else if (name == "a") {
            const std::string href = node.attribute("href").value();
            if (HelpMarkup::isOpenableLink(href)) {
                open = "<a href=\"" + escaped(href) + "\">";
                close = "</a>";
            }
        }
        out += open;
        children(node);
        out += close;
    }

    [[nodiscard]] std::string fontStyle(const pugi::xml_node& node) const {
        std::string style;
        if (const std::string colour = checkedColour(node.attribute("color").value()); !colour.empty()) {
            style += "color:" + colour + ";";
        }
        if (const std::string face = checkedFace(node.attribute("face").value()); !face.empty()) {
            style += "font-family:'" + face + "';";
        }
        if (const std::string size = checkedSize(node.attribute("size").value(), baseSize); !size.empty()) {
            style += "font-size:" + size + ";";
        }
        return style.empty() ? std::string() : " style=\"" + style + "\"";
    }

    double baseSize;
    std::string out;
};

}  // namespace

bool HelpMarkup::parse(pugi::xml_document& document, const std::string& text) {
    constexpr unsigned kOptions = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_doctype;
    return static_cast<bool>(document.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8));
}

std::string HelpMarkup::toRichText(const pugi::xml_document& document, double baseSize) {
    Writer writer(baseSize);
    writer.children(document);
    return writer.result();
}

bool HelpMarkup::isOpenableLink(std::string_view url) {
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') {
            return false;
        }
    }
    const std::string text = lower(url);
    std::string_view rest;
    if (text.starts_with("https://")) {
        rest = std::string_view(text).substr(8);
    } else if (text.starts_with("http://")) {
        rest = std::string_view(text).substr(7);
    } else {
        return false;
    }
    // A host must follow: not empty and not starting with a path.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#' && rest.front() != '@';
}

}  // namespace roulette
