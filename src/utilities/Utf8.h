#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace roulette {

// Character-level views of UTF-8 text, for the operations whose rules count characters.
// A byte that does not start a valid sequence counts as one character of its own value.
class Utf8 {
public:
    [[nodiscard]] static std::u32string decode(std::string_view text);
    [[nodiscard]] static std::size_t length(std::string_view text);
    // The first `count` characters of the text, never cutting a character in two.
    [[nodiscard]] static std::string_view prefix(std::string_view text, std::size_t count);

private:
    // Length in bytes of the character starting at `at`, and its code in `code`.
    static std::size_t next(std::string_view text, std::size_t at, char32_t& code);
};

}  // namespace roulette
