/*
 * Wraps OpenSSL for random secrets, digests and comparisons. The random functions all draw through
 * fill(), which throws when the generator fails, so a caller never receives a weak or partly
 * filled value.
 */
#include "security/SecretRandom.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace roulette::studio {

namespace {

void fill(unsigned char* out, int size) {
    if (RAND_bytes(out, size) != 1)
        throw std::runtime_error("the secure random generator failed");
}

std::string toHex(const unsigned char* data, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0f];
    }
    return out;
}

}  // namespace

std::string SecretRandom::hex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
    fill(buffer.data(), bytes);
    return toHex(buffer.data(), buffer.size());
}

std::string SecretRandom::text(int length, std::string_view alphabet) {
    // Bytes from `limit` up are thrown away so that each character is equally likely. For 36
    // characters the limit is 256 - 4 = 252, and each one then has exactly 7 byte values. The
    // alphabet must hold 1 to 256 characters: an empty one divides by zero, and a larger one makes
    // the limit 0, so the loop would never end.
    const unsigned limit = 256 - 256 % static_cast<unsigned>(alphabet.size());
    std::string out;
    while (static_cast<int>(out.size()) < length) {
        unsigned char byte = 0;
        fill(&byte, 1);
        if (byte < limit)
            out += alphabet[byte % alphabet.size()];
    }
    return out;
}

std::string SecretRandom::sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return toHex(digest, size);
}

bool SecretRandom::equalConstantTime(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must agree
    // first; a difference in length does show in the time.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace roulette::studio
