#pragma once

#include <string>
#include <string_view>

namespace roulette::studio {

// Salted password hashes: PBKDF2-HMAC-SHA256 with a random 16-byte salt. Only the hash,
// the salt and the iteration count are ever stored; the password never is.
class PasswordHasher {
public:
    static constexpr int kIterations = 100000;

    struct Hash {
        std::string saltHex;
        std::string hashHex;
        int iterations = kIterations;
    };

    [[nodiscard]] static Hash hash(std::string_view password);
    // True when `password` gives `stored` again; compares in constant time.
    [[nodiscard]] static bool verify(std::string_view password, const Hash& stored);

private:
    [[nodiscard]] static std::string derive(std::string_view password, const std::string& saltHex, int iterations);
};

}  // namespace roulette::studio
