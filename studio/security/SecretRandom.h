#pragma once

#include <string>
#include <string_view>

namespace roulette::studio {

// Secrets and identifiers from OpenSSL's cryptographically secure generator.
class SecretRandom {
public:
    // `bytes` random bytes as lower-case hex (twice as many characters).
    [[nodiscard]] static std::string hex(int bytes);
    // `length` characters drawn evenly from `alphabet` (no modulo bias).
    [[nodiscard]] static std::string text(int length, std::string_view alphabet);
    // SHA-256 of `text` as lower-case hex: how session tokens are kept at rest.
    [[nodiscard]] static std::string sha256Hex(std::string_view text);
    // Compares in time that depends on the length only, not on where the texts differ.
    [[nodiscard]] static bool equalConstantTime(std::string_view a, std::string_view b);
};

}  // namespace roulette::studio
