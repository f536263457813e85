#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace roulette {

// Builds one JSON object on one line, members in the order they are added. Strings are
// escaped so the line never breaks: quotes, backslashes and every control character are
// written as escapes; other UTF-8 text passes through unchanged. A double that is not
// finite is written as null, since JSON has no such number.
class JsonLine {
public:
    JsonLine& add(std::string_view name, std::string_view value);
    JsonLine& add(std::string_view name, const char* value) { return add(name, std::string_view(value)); }
    JsonLine& add(std::string_view name, std::int64_t value);
    JsonLine& add(std::string_view name, int value) { return add(name, static_cast<std::int64_t>(value)); }
    JsonLine& add(std::string_view name, double value);
    JsonLine& add(std::string_view name, bool value);
    // A member that is an object, or an array of objects, each built as a JsonLine.
    JsonLine& add(std::string_view name, const JsonLine& object);
    JsonLine& add(std::string_view name, const std::vector<JsonLine>& objects);

    // The object, without a line break.
    [[nodiscard]] std::string text() const { return body + "}"; }

    [[nodiscard]] static std::string quote(std::string_view value);

private:
    void key(std::string_view name);

    std::string body = "{";
};

}  // namespace roulette
