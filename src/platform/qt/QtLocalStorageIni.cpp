#include "platform/qt/QtLocalStorageIni.h"

#include <QString>

#include <optional>
#include <utility>

namespace roulette {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isHexDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isGeneral(std::string_view name) {
    constexpr std::string_view kGeneral = "general";
    if (name.size() != kGeneral.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((name[i] | 0x20) != kGeneral[i])
            return false;
    }
    return true;
}

void appendUtf8(std::string& out, char16_t unit) {
    out += QString(QChar(unit)).toStdString();
}

// A section or key name: letters, digits, "_", "-" and "." as they are, every other UTF-16
// unit as %XX up to 0xFF and %UXXXX above.
std::string nameText(const std::string& name) {
    std::string out;
    for (const QChar unit : QString::fromStdString(name)) {
        char16_t ch = unit.unicode();
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
            ch == '-' || ch == '.') {
            out += static_cast<char>(ch);
        } else if (ch == '/') {
            out += '\\';
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHexDigits[ch / 16];
            out += kHexDigits[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(ch >> shift) & 0xF];
        }
    }
    return out;
}

std::string nameOf(std::string_view text) {
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString out;
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar ch = decoded.at(i);
        if (ch == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        const qsizetype digitsAt = i + 1 + (i + 1 < decoded.size() && decoded.at(i + 1) == QLatin1Char('U') ? 1 : 0);
        const qsizetype digits = digitsAt == i + 2 ? 4 : 2;
        bool ok = false;
        const ushort code = ch == QLatin1Char('%') && digitsAt + digits <= decoded.size()
                                ? decoded.mid(digitsAt, digits).toUShort(&ok, 16)
                                : 0;
        if (!ok) {
            out += ch;
            ++i;
            continue;
        }
        out += QChar(code);
        i = digitsAt + digits;
    }
    return out.toStdString();
}

// Backslash escapes: the code after the backslash and the character it stands for. The last
// three are only read; a writer leaves those characters as they are.
constexpr std::pair<char, char> kEscapes[] = {{'a', '\a'},  {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                              {'r', '\r'},  {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                              {'\\', '\\'}, {'?', '?'},  {'\'', '\''}};
constexpr std::size_t kWrittenEscapes = 9;

// The code a character is written with after a backslash, or 0 when it is written as it is.
char escapeCodeOf(char character) {
    for (std::size_t i = 0; i < kWrittenEscapes; ++i) {
        if (kEscapes[i].second == character)
            return kEscapes[i].first;
    }
    return 0;
}

// "\\x" and the character's code in lower-case hex digits without leading zeros.
void appendHex(std::string& out, unsigned char ch) {
    constexpr char kLowerHex[] = "0123456789abcdef";
    out += "\\x";
    if (ch >= 16)
        out += kLowerHex[ch / 16];
    out += kLowerHex[ch % 16];
}

// A value as QSettings writes a text: "@" doubled at the start, a text holding a zero byte
// wrapped in @String(), control characters, quotes and backslashes escaped, and the whole in
// quotes when it holds ";", "," or "=" or starts or ends with a space.
std::string valueText(const std::string& value) {
    std::string text = value;
    if (text.find('\0') != std::string::npos)
        text = "@String(" + text + ")";
    else if (!text.empty() && text.front() == '@')
        text.insert(0, 1, '@');

    std::string out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        needsQuotes = needsQuotes || ch == ';' || ch == ',' || ch == '=';
        if (escapeNextIfDigit && isHexDigit(ch)) {
            appendHex(out, ch);
            continue;
        }
        escapeNextIfDigit = false;
        if (ch == '\0') {
            out += "\\0";
            escapeNextIfDigit = true;
        } else if (const char code = escapeCodeOf(c); code != 0) {
            out += '\\';
            out += code;
        } else if (ch <= 0x1F) {
            appendHex(out, ch);
            escapeNextIfDigit = true;
        } else {
            out += c;
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

// The character a backslash escape stands for, or 0 when the code names none.
char escapedCharacter(char code) {
    for (const auto& [name, character] : kEscapes) {
        if (name == code)
            return character;
    }
    return 0;
}

// The text after "=": quotes removed, escapes resolved, spaces around an unquoted text dropped.
std::string unescapedText(std::string_view raw) {
    std::string out;
    std::size_t i = 0;
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
        ++i;
    std::size_t keep = 0;  // characters that trailing spaces may not be taken from
    bool quoted = false;
    bool inQuotes = false;
    while (i < raw.size()) {
        const char c = raw[i++];
        if (c == '"') {
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
                    ++i;
            }
            continue;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= raw.size())
            break;
        const char code = raw[i++];
        if (const char plain = escapedCharacter(code); plain != 0) {
            out += plain;
        } else if ((code == 'x' && i < raw.size() && isHexDigit(static_cast<unsigned char>(raw[i]))) ||
                   (code >= '0' && code <= '7')) {
            const bool hex = code == 'x';
            char16_t unit = hex ? 0 : static_cast<char16_t>(code - '0');
            while (i < raw.size() &&
                   (hex ? isHexDigit(static_cast<unsigned char>(raw[i])) : raw[i] >= '0' && raw[i] <= '7'))
                unit = static_cast<char16_t>(unit * (hex ? 16 : 8) + hexValue(static_cast<unsigned char>(raw[i++])));
            appendUtf8(out, unit);
        }
        keep = out.size();
    }
    if (!quoted) {
        while (out.size() > keep && (out.back() == ' ' || out.back() == '\t'))
            out.pop_back();
    }
    return out;
}

// The stored text of a value, or nothing for a typed value (@Variant(...) and the like).
std::optional<std::string> storedValue(std::string text) {
    if (text.starts_with("@@"))
        return text.substr(1);
    for (const std::string_view wrapper : {std::string_view("@String("), std::string_view("@ByteArray(")}) {
        if (text.starts_with(wrapper) && text.ends_with(')'))
            return text.substr(wrapper.size(), text.size() - wrapper.size() - 1);
    }
    if (text.starts_with('@') && text.ends_with(')') && text.find('(') != std::string::npos)
        return std::nullopt;
    return text;
}

// One logical line from `at`: spaces before it skipped, ended by a line break or ";" outside
// quotes (a ";" that starts a line makes it a comment), a backslash taking the next character
// with it. Returns false at the end of the text.
bool nextLine(std::string_view text, std::size_t& at, std::string_view& line, std::size_t& equals) {
    equals = std::string_view::npos;
    while (true) {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        if (at >= text.size())
            return false;
        if (text[at] != ';')
            break;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r')
            ++at;
    }
    const std::size_t start = at;
    bool inQuotes = false;
    while (at < text.size()) {
        const char c = text[at];
        if ((c == '\n' || c == '\r' || c == ';') && !inQuotes)
            break;
        ++at;
        if (c == '=' && !inQuotes && equals == std::string_view::npos)
            equals = at - 1 - start;
        else if (c == '\\' && at < text.size())
            ++at;
        else if (c == '"')
            inQuotes = !inQuotes;
    }
    line = text.substr(start, at - start);
    if (at < text.size() && text[at] == ';') {
        while (at < text.size() && text[at] != '\n' && text[at] != '\r')
            ++at;
    }
    return true;
}

}  // namespace

std::string QtLocalStorageIni::write(const Areas& areas) {
    std::string out;
    for (const auto& [area, entries] : areas) {
        if (entries.empty())
            continue;
        if (!out.empty())
            out += '\n';
        const std::string section = nameText(area);
        out += (isGeneral(section) ? "[%" : "[") + section + "]\n";
        for (const auto& [key, value] : entries)
            out += nameText(key) + '=' + valueText(value) + '\n';
    }
    return out;
}

QtLocalStorageIni::Areas QtLocalStorageIni::read(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Areas areas;
    Entries* current = nullptr;
    std::size_t at = 0;
    std::string_view line;
    std::size_t equals = 0;
    while (nextLine(text, at, line, equals)) {
        if (line.front() == '[') {
            std::string_view section = line.substr(1);
            section = trimmed(section.substr(0, section.find(']')));
            if (isGeneral(section))
                current = nullptr;
            else if (section.size() > 1 && section.front() == '%' && isGeneral(section.substr(1)))
                current = &areas[std::string(section.substr(1))];
            else
                current = &areas[nameOf(section)];
            continue;
        }
        if (current == nullptr || equals == std::string_view::npos)
            continue;
        if (auto value = storedValue(unescapedText(line.substr(equals + 1))))
            (*current)[nameOf(trimmed(line.substr(0, equals)))] = std::move(*value);
    }
    for (auto area = areas.begin(); area != areas.end();)
        area = area->second.empty() ? areas.erase(area) : std::next(area);
    return areas;
}

}  // namespace roulette
