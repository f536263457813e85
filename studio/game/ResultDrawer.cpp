/*
 * Draws winning numbers and cancel decisions from one stream of 64-bit words, which comes from a
 * seeded Mersenne Twister or from OpenSSL. Scripted numbers are used up before any word is drawn
 * for a number. Both kinds of draw share the stream, so with a seed the order of calls decides
 * which word each one gets.
 */
#include "game/ResultDrawer.h"

#include "game/RoundPolicy.h"

#include <openssl/rand.h>

#include <limits>

namespace roulette::studio {

namespace {

// There are 37 outcomes, and 2^64 leaves a remainder of 12 when divided by 37, so only the 12
// highest words are rejected.
constexpr std::uint64_t kOutcomes = ResultDrawer::kHighestNumber + 1;
// Words at or above this bound are drawn again, so every outcome covers the same count of words.
constexpr std::uint64_t kAcceptBelow = std::numeric_limits<std::uint64_t>::max() / kOutcomes * kOutcomes;

}  // namespace

ResultDrawer::ResultDrawer(std::optional<std::uint64_t> seed) {
    if (seed) {
        seeded.emplace(*seed);
    }
}

std::optional<std::uint64_t> ResultDrawer::randomWord() {
    if (seeded) {
        return (*seeded)();
    }
    unsigned char bytes[sizeof(std::uint64_t)];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        return std::nullopt;
    }
    std::uint64_t word = 0;
    for (unsigned char byte : bytes) {
        word = (word << 8) | byte;
    }
    return word;
}

std::optional<int> ResultDrawer::next() {
    if (!scripted.empty()) {
        const int number = scripted.front();
        scripted.pop_front();
        return number;
    }
    for (;;) {
        const auto word = randomWord();
        if (!word) {
            return std::nullopt;
        }
        if (*word < kAcceptBelow) {
            // A word of 40 gives 3.
            return static_cast<int>(*word % kOutcomes);
        }
    }
}

bool ResultDrawer::drawCancel(double rate) {
    if (rate <= 0.0) {
        return false;
    }
    if (rate >= 1.0) {
        return true;
    }
    const auto word = randomWord();
    if (!word) {
        return true;
    }
    // The top 53 bits give a uniform double in [0, 1).
    const double uniform = static_cast<double>(*word >> 11) * 0x1.0p-53;
    return RoundPolicy::cancels(rate, uniform);
}

// Refusing -1 or 37 here lets next() return queued numbers without checking them.
bool ResultDrawer::queue(int number) {
    if (number < 0 || number > kHighestNumber) {
        return false;
    }
    scripted.push_back(number);
    return true;
}

}  // namespace roulette::studio
