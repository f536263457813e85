/*
 * Collects members in a string that begins with the opening brace and stays unclosed; text()
 * closes a copy, so more members can be added after reading it. Each add() writes the name through
 * key() and then the value.
 */
#include "app/JsonLine.h"

#include "utilities/Utils.h"

#include <cmath>
#include <cstdio>

namespace roulette {

std::string JsonLine::quote(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Tested as an unsigned byte: where char is signed, UTF-8 bytes from 0x80 up are
                // negative and would count as below 0x20.
                if (byte < 0x20 || byte == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

void JsonLine::key(std::string_view name) {
    // A lone brace means no member yet, hence no comma. Repeated names are not noticed; both
    // members are written.
    if (body.size() > 1) {
        body += ',';
    }
    body += quote(name);
    body += ':';
}

JsonLine& JsonLine::add(std::string_view name, std::string_view value) {
    key(name);
    body += quote(value);
    return *this;
}

JsonLine& JsonLine::add(std::string_view name, std::int64_t value) {
    key(name);
    body += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::add(std::string_view name, double value) {
    key(name);
    body += std::isfinite(value) ? Utils::shortestDecimal(value) : std::string("null");
    return *this;
}

JsonLine& JsonLine::add(std::string_view name, bool value) {
    key(name);
    body += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::add(std::string_view name, const JsonLine& object) {
    key(name);
    // text() supplies the inner closing brace, so an object holding n = 1 is appended as {"n":1}.
    body += object.text();
    return *this;
}

JsonLine& JsonLine::add(std::string_view name, const std::vector<JsonLine>& objects) {
    key(name);
    body += '[';
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) {
            body += ',';
        }
        body += objects[i].text();
    }
    body += ']';
    return *this;
}

}  // namespace roulette
