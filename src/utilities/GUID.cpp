/*
 * Makes identifiers from the time, a capability text, a random fraction and a counter, joined and
 * hashed with SHA-1, then cut to a dashed 8-4-4-4-12 form. The plainer unique key joins only time
 * and fraction and is not hashed. The capability text and the counter are shared static state, so
 * the overloads that take time and fraction as arguments repeat an identifier only when that state
 * is the same.
 */
#include "utilities/GUID.h"

#include "utilities/Utf8.h"
#include "utilities/Utils.h"

#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <limits>
#include <memory>
#include <stdexcept>

namespace roulette {
namespace {

std::uint64_t identifiersMade = 0;

std::string defaultCapabilities() {
#if defined(__linux__)
    std::string os = "Linux";
#elif defined(__APPLE__)
    std::string os = "macOS";
#elif defined(_WIN32)
    std::string os = "Windows";
#else
    std::string os = "unknown";
#endif
#if defined(__x86_64__)
    return os + " x86_64";
#elif defined(__aarch64__)
    return os + " arm64";
#elif defined(__arm__)
    return os + " arm";
#else
    return os;
#endif
}

std::string& capabilityText() {
    static std::string text = defaultCapabilities();
    return text;
}

std::int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Decimal text of a large number the way a script runtime writes it: shortest digits, with
// an exponent from 1e21 on ("1.2345e+308").
std::string largeNumberText(double value) {
    if (value < 1e21)
        return Utils::shortestDecimal(value);
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    return std::string(buffer.data(), result.ptr);
}

std::string fractionText(double random) {
    const std::string text = Utils::shortestDecimal(random);
    // Keeps a decimal point in the key for a fraction of 0: time 5 gives "50.0", not "50".
    return text == "0" ? "0.0" : text;
}

}  // namespace

std::string GUID::create() {
    return create(wallClockMs(), Utils::randomFraction());
}

std::string GUID::create(std::int64_t nowMs, double random) {
    // Stretches the fraction over the positive range of a double: 0.5 gives about 8.99e+307, which
    // is written with an exponent.
    const double r = random * std::numeric_limits<double>::max();
    const std::string text =
        std::to_string(nowMs) + capabilityText() + largeNumberText(r) + std::to_string(identifiersMade);
    // Counted up after use, so two calls with the same time and fraction still hash different
    // texts.
    ++identifiersMade;
    return format(sha1Hex(text));
}

std::string GUID::generateUniqueKey() {
    return generateUniqueKey(wallClockMs(), Utils::randomFraction());
}

std::string GUID::generateUniqueKey(std::int64_t nowMs, double random) {
    return std::to_string(nowMs) + fractionText(random);
}

void GUID::setCapabilities(std::string text) {
    capabilityText() = std::move(text);
}

const std::string& GUID::capabilities() {
    return capabilityText();
}

std::string GUID::sha1Hex(std::string_view text) {
    std::string bytes;
    // Each code point gives one byte, its low 8 bits: U+20AC becomes 0xAC. For text beyond ASCII
    // the digest thus differs from one taken over the UTF-8 bytes.
    for (char32_t code : Utf8::decode(text))
        bytes += static_cast<char>(code & 0xFF);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1) {
        throw std::runtime_error("SHA-1 digest failed");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0xA5 becomes "a5".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::string GUID::format(std::string_view digestHex) {
    std::string upper;
    // SHA-1 gives 40 hex digits, of which the last 8 are dropped here.
    for (char c : digestHex.substr(0, 32))
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Too short for the groups, which need 8 + 4 + 4 + 4 + 12 = 32 digits, so no dashes are added.
    if (upper.size() < 32)
        return upper;
    return upper.substr(0, 8) + "-" + upper.substr(8, 4) + "-" + upper.substr(12, 4) + "-" + upper.substr(16, 4) + "-" +
           upper.substr(20, 12);
}

std::uint64_t GUID::counter() {
    return identifiersMade;
}

}  // namespace roulette
