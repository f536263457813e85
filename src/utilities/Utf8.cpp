/*
 * Steps through UTF-8 text one character at a time. The public methods all advance with next(), so
 * they agree on where characters start, malformed bytes included. It returns at least 1, which is
 * what lets their loops end, and needs `at` to be inside the text.
 */
#include "utilities/Utf8.h"

namespace roulette {

std::size_t Utf8::next(std::string_view text, std::size_t at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t size = 1;
    char32_t value = lead;
    // The lead byte gives the length and the top bits: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
    // 0x29 is 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        value = lead & 0x07;
    }
    if (size == 1 || at + size > text.size()) {
        code = lead;
        return 1;
    }
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        // Only the lead byte is consumed here, so the bytes after it are read again as characters
        // of their own.
        if ((byte & 0xC0) != 0x80) {
            code = lead;
            return 1;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    code = value;
    return size;
}

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        at += next(text, at, code);
        out += code;
    }
    return out;
}

std::size_t Utf8::length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        char32_t code = 0;
        at += next(text, at, code);
    }
    return count;
}

std::string_view Utf8::prefix(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        char32_t code = 0;
        at += next(text, at, code);
    }
    return text.substr(0, at);
}

}  // namespace roulette
