/*
 * Turns a password into a salted PBKDF2 hash and checks a password by deriving it again with the
 * stored salt and iteration count. hash() and verify() share derive(), so both give the same text
 * form for the same input.
 */
#include "security/PasswordHasher.h"

#include "security/SecretRandom.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

namespace roulette::studio {

namespace {

// Expects lower-case hex, as SecretRandom::hex() makes it: "a3" becomes 10 * 16 + 3 = 163. An odd
// last digit is dropped.
std::vector<unsigned char> fromHex(const std::string& hex) {
    std::vector<unsigned char> out;
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<unsigned char>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return out;
}

}  // namespace

PasswordHasher::Hash PasswordHasher::hash(std::string_view password) {
    Hash out;
    out.saltHex = SecretRandom::hex(16);
    // The count is stored with the hash, so changing kIterations later leaves existing hashes
    // verifiable.
    out.hashHex = derive(password, out.saltHex, out.iterations);
    return out;
}

bool PasswordHasher::verify(std::string_view password, const Hash& stored) {
    // A record without a salt or a positive count matches no password and never reaches the
    // derivation.
    if (stored.iterations <= 0 || stored.saltHex.empty())
        return false;
    return SecretRandom::equalConstantTime(derive(password, stored.saltHex, stored.iterations), stored.hashHex);
}

std::string PasswordHasher::derive(std::string_view password, const std::string& saltHex, int iterations) {
    const std::vector<unsigned char> salt = fromHex(saltHex);
    // 32 bytes is the output size of SHA-256; as hex the result has 64 characters.
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof key, key) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : key) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0f];
    }
    return out;
}

}  // namespace roulette::studio
