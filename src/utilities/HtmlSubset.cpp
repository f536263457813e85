/*
 * Rewrites arbitrary HTML as a small, properly nested set of elements for rich text display.
 * toRichText cuts the input into text, comments and tags, and feeds them in document order to
 * text, open and close, which append to one output string. A stack of written elements lets close
 * and finish balance what the input left open or crossed. Unknown elements lose their tags but
 * keep their text, while a few, such as script, go with all their content. finish must come last,
 * because it moves the output away.
 */
#include "utilities/HtmlSubset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <regex>

namespace roulette {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, hence the unsigned char parameter for bytes above
    // 0x7f.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The first entry of a name wins, and a missing one reads like an empty value. Names compare
// exactly, so they must be lower case already, as parseAttributes makes them. The view points into
// `attributes` and must not outlive it.
std::string_view attributeOf(const HtmlSubset::Attributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

bool matches(std::string_view value, const std::regex& form) {
    return std::regex_match(value.begin(), value.end(), form);
}

// Only "#rgb" and "#rrggbb" pass, matched over the whole value; a colour name such as "red" gives
// an empty string and openTag then leaves the colour out.
std::string checkedColour(std::string_view value) {
    static const std::regex hex("#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})");
    return matches(value, hex) ? std::string(value) : std::string();
}

// The permitted characters include no quote, semicolon or angle bracket, so the face cannot end
// the quoted font-family value that openTag puts it in.
std::string checkedFace(std::string_view value) {
    static const std::regex face("[A-Za-z0-9 ,_-]{1,64}");
    return matches(value, face) ? std::string(value) : std::string();
}

// The length of the run of characters from `at` on that `belongs` takes.
template <typename Belongs>
std::size_t runOf(std::string_view text, std::size_t at, Belongs belongs) {
    std::size_t end = at;
    while (end < text.size() && belongs(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    return end - at;
}

bool isDigit(unsigned char c) {
    return std::isdigit(c) != 0;
}

// A sign, one to three digits, then a fraction, if any, of at least one digit. Read by hand:
// std::regex takes stack in proportion to the text, which a long fraction would exhaust.
bool isSize(std::string_view value) {
    std::size_t at = !value.empty() && (value.front() == '+' || value.front() == '-') ? 1 : 0;
    const std::size_t whole = runOf(value, at, isDigit);
    if (whole < 1 || whole > 3) {
        return false;
    }
    at += whole;
    if (at == value.size()) {
        return true;
    }
    const std::size_t fraction = value[at] == '.' ? runOf(value, at + 1, isDigit) : 0;
    // The fraction must reach the end of the text: "12.5" has at 2 and fraction 1, and 2 + 1 + 1
    // is its length 4. "12." has no fraction digits and fails.
    return fraction > 0 && at + 1 + fraction == value.size();
}

std::string checkedSize(std::string_view value, double baseSize) {
    if (!isSize(value)) {
        return {};
    }
    const bool relative = value.front() == '+' || value.front() == '-';
    double size = 0;
    // The sign is skipped because from_chars takes no leading "+", and a "-" here means smaller
    // than the base, not a negative size.
    std::from_chars(value.data() + (relative ? 1 : 0), value.data() + value.size(), size);
    if (value.front() == '+') {
        size = baseSize + size;
    } else if (value.front() == '-') {
        size = baseSize - size;
    }
    // With base 16, "+2" gives 18px and "-20" gives -4, raised to 1px; "12.5" rounds to 13px and
    // "999" is cut to 200px.
    return std::to_string(std::clamp(static_cast<int>(std::lround(size)), 1, 200)) + "px";
}

// The kind of element written for `name`; empty when the element itself is dropped.
std::string kindOf(std::string_view name, HtmlSubset::Links links) {
    // Synonyms share one kind, and close looks up the kind too, so an element opened as strong can
    // be closed as b.
    if (name == "strong") {
        return "b";
    }
    if (name == "em") {
        return "i";
    }
    if (name == "font") {
        return "span";
    }
    if (name == "ol") {
        return "ul";
    }
    static constexpr std::array<std::string_view, 7> kept = {"b", "i", "u", "p", "span", "ul", "li"};
    // With links dropped, "a" has no kind, so its tags vanish and its text remains.
    if (std::find(kept.begin(), kept.end(), name) != kept.end() || (name == "a" && links == HtmlSubset::Links::Kept)) {
        return std::string(name);
    }
    return {};
}

// Elements that go with everything inside them.
bool dropsContent(std::string_view name) {
    static constexpr std::array<std::string_view, 9> dropped = {"script", "style",    "object", "iframe", "applet",
                                                                "form",   "textarea", "head",   "title"};
    return std::find(dropped.begin(), dropped.end(), name) != dropped.end();
}

struct Tag {
    std::string name;  // lower case, without the slash
    bool closing = false;
    // toRichText follows the open with a close at once.
    bool selfClosing = false;
    HtmlSubset::Attributes attributes;
};

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool startsName(unsigned char c) {
    return std::isalpha(c) != 0 || c == '_' || c == ':';
}

bool continuesName(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '_' || c == ':' || c == '.';
}

bool inUnquotedValue(unsigned char c) {
    return !isSpace(c) && c != '"' && c != '\'' && c != '=' && c != '<' && c != '>' && c != '`';
}

// The attributes of a tag's text after its name: each a name, then, when "=" and a value
// follow, the value: quoted with " or ', or unquoted up to a blank or one of "'=<>`. A name
// whose "=" has no value has none, and what follows is read on; anything else between the
// attributes is skipped. Read by hand: std::regex takes stack in proportion to the text,
// which a long value would exhaust.
HtmlSubset::Attributes parseAttributes(std::string_view text) {
    HtmlSubset::Attributes attributes;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!startsName(static_cast<unsigned char>(text[at]))) {
            // Each pass moves on by at least one character, here or past a name below, so the loop
            // ends on any input.
            ++at;
            continue;
        }
        const std::size_t nameLength = 1 + runOf(text, at + 1, continuesName);
        const std::string name = lower(text.substr(at, nameLength));
        at += nameLength;
        std::string_view value;
        std::size_t valueAt = at + runOf(text, at, isSpace);
        if (valueAt < text.size() && text[valueAt] == '=') {
            ++valueAt;
            valueAt += runOf(text, valueAt, isSpace);
            // The '\0' stands in when the text ends at "=", so nothing is read past the end.
            const char quote = valueAt < text.size() ? text[valueAt] : '\0';
            if (quote == '"' || quote == '\'') {
                const std::size_t close = text.find(quote, valueAt + 1);
                // When the quote is never closed, `at` stays just behind the name: the value is
                // empty and the remaining words are read as further attributes.
                if (close != std::string_view::npos) {
                    value = text.substr(valueAt + 1, close - valueAt - 1);
                    at = close + 1;
                }
            } else if (const std::size_t length = runOf(text, valueAt, inUnquotedValue); length > 0) {
                value = text.substr(valueAt, length);
                at = valueAt + length;
            }
        }
        // Names without a value are recorded with an empty one, and repeated names are all kept in
        // order.
        attributes.emplace_back(name, std::string(trimmed(value)));
    }
    return attributes;
}

// Takes the text between the angle brackets. "br /" loses its final slash and gives the name "br"
// with selfClosing set; "/p" gives "p" with closing set. Text that starts with another sign, such
// as "!doctype html", gives an empty name, for which nothing is written.
Tag parseTag(std::string_view body) {
    Tag tag;
    std::string_view text = trimmed(body);
    if (text.starts_with('/')) {
        tag.closing = true;
        text = trimmed(text.substr(1));
    }
    if (text.ends_with('/')) {
        tag.selfClosing = true;
        text.remove_suffix(1);
    }
    std::size_t end = 0;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || (text[end] & 0x80))) {
        ++end;
    }
    tag.name = lower(text.substr(0, end));
    tag.attributes = parseAttributes(text.substr(end));
    return tag;
}

}  // namespace

HtmlSubset::HtmlSubset(double base, bool lines, Links keptLinks) : baseSize(base), multiline(lines), links(keptLinks) {}

// Text is appended as it stands, so entities stay as written and the caller must already have
// dealt with any "<". Inside a dropped element it is discarded.
void HtmlSubset::text(std::string_view html) {
    if (skipped.empty()) {
        out += html;
    }
}

void HtmlSubset::open(std::string_view name, const Attributes& attributes) {
    if (!skipped.empty()) {
        // Counts nested elements of the same name, so that the inner close of two nested objects
        // does not end the skipping early.
        skippedDepth += name == skipped ? 1 : 0;
        return;
    }
    if (dropsContent(name)) {
        skipped = name;
        skippedDepth = 1;
        return;
    }
    if (name == "br") {
        out += multiline ? "<br/>" : " ";
        return;
    }
    const std::string kind = kindOf(name, links);
    if (kind.empty()) {
        return;
    }
    // On one line these kinds become a space and never reach the stack; close makes the same test,
    // so the two stay in step.
    if (!multiline && (kind == "p" || kind == "ul" || kind == "li")) {
        separateWords();
        return;
    }
    // Beyond the depth limit the tag is only counted, while its text is still written. The count
    // lets close tell the ends of these unwritten elements from those on the stack.
    if (stack.size() >= kMaxDepth) {
        ++unwrittenDepth;
        return;
    }
    if (kind == "a" && !isOpenableLink(attributeOf(attributes, "href"))) {
        return;  // the text of a link to anything but a web address stays, as plain text
    }
    out += openTag(kind, name, attributes);
    // The written kind goes on the stack, not the source name, because the closing tag must match
    // what was written.
    stack.push_back(kind);
}

void HtmlSubset::close(std::string_view name) {
    if (!skipped.empty()) {
        // The depth falls only for the name being skipped; other closing tags inside are ignored.
        if (name == skipped && --skippedDepth == 0) {
            skipped.clear();
        }
        return;
    }
    const std::string kind = kindOf(name, links);
    if (kind.empty()) {
        return;
    }
    if (!multiline && (kind == "p" || kind == "ul" || kind == "li")) {
        separateWords();
        return;
    }
    // Unwritten elements are the innermost, so closes use them up before the stack is touched.
    if (unwrittenDepth > 0) {
        --unwrittenDepth;
        return;
    }
    if (std::find(stack.begin(), stack.end(), kind) == stack.end()) {
        return;  // a close without an open is dropped
    }
    // Closes everything opened inside the element as well. With b then i open, closing b writes
    // the end of i first and then of b; a later close of i finds nothing on the stack and is
    // dropped.
    while (!stack.empty()) {
        const std::string top = stack.back();
        stack.pop_back();
        out += "</" + top + ">";
        if (top == kind) {
            break;
        }
    }
}

std::string HtmlSubset::finish() {
    while (!stack.empty()) {
        out += "</" + stack.back() + ">";
        stack.pop_back();
    }
    return std::move(out);
}

// Attributes are rebuilt from checked values and the rest are dropped. `name` is needed beside
// `kind` because font and span both become span, yet only font has its attributes turned into a
// style.
std::string HtmlSubset::openTag(const std::string& kind, std::string_view name, const Attributes& attributes) const {
    if (kind == "p") {
        const std::string align = lower(attributeOf(attributes, "align"));
        const bool known = align == "left" || align == "center" || align == "right" || align == "justify";
        return known ? "<p align=\"" + align + "\">" : "<p>";
    }
    if (kind == "a") {
        return "<a href=\"" + escaped(attributeOf(attributes, "href")) + "\">";
    }
    if (name == "font") {
        // With base 16, color "#FF0000" and size "+2" give the style
        // "color:#FF0000;font-size:18px;"; a value that fails its check adds nothing.
        std::string style;
        if (const std::string colour = checkedColour(attributeOf(attributes, "color")); !colour.empty()) {
            style += "color:" + colour + ";";
        }
        if (const std::string face = checkedFace(attributeOf(attributes, "face")); !face.empty()) {
            style += "font-family:'" + face + "';";
        }
        if (const std::string size = checkedSize(attributeOf(attributes, "size"), baseSize); !size.empty()) {
            style += "font-size:" + size + ";";
        }
        return style.empty() ? "<span>" : "<span style=\"" + style + "\">";
    }
    return "<" + kind + ">";
}

// On one line a block boundary separates words, nothing more.
void HtmlSubset::separateWords() {
    // Adjacent boundaries, such as a list and its first item, give one space, and none is put at
    // the start.
    if (!out.empty() && !out.ends_with(' ')) {
        out += ' ';
    }
}

std::string HtmlSubset::toRichText(std::string_view html, double baseSize, bool multiline) {
    HtmlSubset subset(baseSize, multiline, Links::Dropped);
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t open = html.find('<', at);
        if (open == std::string_view::npos) {
            subset.text(html.substr(at));
            break;
        }
        subset.text(html.substr(at, open - at));
        if (html.substr(open, 4) == "<!--") {
            const std::size_t end = html.find("-->", open + 4);
            // An unclosed comment swallows the rest of the input.
            at = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const std::size_t close = html.find('>', open + 1);
        if (close == std::string_view::npos) {
            // A "<" with no ">" after it is written as a literal character, and reading goes on
            // behind it, so "a < 5" keeps its text.
            subset.text("&lt;");
            at = open + 1;
            continue;
        }
        const Tag tag = parseTag(html.substr(open + 1, close - open - 1));
        at = close + 1;
        // A closing br goes to open and makes a break like the plain form.
        if (tag.closing && tag.name != "br") {
            subset.close(tag.name);
            continue;
        }
        subset.open(tag.name, tag.attributes);
        if (tag.selfClosing) {
            subset.close(tag.name);
        }
    }
    return subset.finish();
}

// Works in one pass, so the "&" of an entity it writes is not escaped again. The single quote is
// left alone, so the result fits attributes in double quotes.
std::string HtmlSubset::escaped(std::string_view text) {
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

bool HtmlSubset::isOpenableLink(std::string_view url) {
    for (const char c : url) {
        // Rejects blanks, control characters and backslashes anywhere in the address. The cast
        // keeps bytes above 0x7f from comparing as negative where char is signed, so they pass.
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
