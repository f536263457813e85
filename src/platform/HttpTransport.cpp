/*
 * Turns form variables into one text: encodeForm joins the pairs in their given order and escapes
 * names and values separately through urlEncode, so a "&" or "=" inside the data cannot split a
 * pair.
 */
#include "platform/HttpTransport.h"

namespace roulette {

std::string urlEncode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char c : value) {
        // Where char is signed, a byte such as 0xC3 would be negative and its shift would index
        // before kHex; unsigned it gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            // Space too is percent-encoded (%20), so "+" (%2B) can never be mistaken for it.
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string encodeForm(const FormVariables& variables) {
    std::string out;
    for (const auto& [name, value] : variables) {
        // Even an empty first pair leaves "=" in `out`, so the separator is not skipped.
        if (!out.empty()) {
            out.push_back('&');
        }
        out += urlEncode(name);
        out.push_back('=');
        out += urlEncode(value);
    }
    return out;
}

}  // namespace roulette
