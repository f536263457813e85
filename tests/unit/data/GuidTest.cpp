/*
 * Checks the identifiers built by GUID: a SHA-1 digest over time, capabilities, a random value and
 * a counter, cut and dashed into groups of 8-4-4-4-12 digits. The steps are fixed one by one, then
 * a whole identifier is rebuilt from them. The counter moves on with each identifier, so the tests
 * read it instead of assuming a value.
 */
#include "utilities/GUID.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace roulette {
namespace {

TEST(Guid, DigestStepIsSha1) {
    EXPECT_EQ(GUID::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(GUID::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // Each character counts as the low 8 bits of its code: "é" (U+00E9) is the byte 0xE9.
    EXPECT_EQ(GUID::sha1Hex("\xC3\xA9"), GUID::sha1Hex(std::string(1, '\xE9')));
}

// A digest has 40 digits; the last 8, here 9cd0d89d, are dropped.
TEST(Guid, FormatTakesThe32FirstDigitsInUpperCase) {
    EXPECT_EQ(GUID::format("a9993e364706816aba3e25717850c26c9cd0d89d"), "A9993E36-4706-816A-BA3E-25717850C26C");
}

void expectIdentifierShape(const std::string& id) {
    // 32 digits and 4 dashes. ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(id.size(), 36u) << id;
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(id[i], '-') << id;
        } else {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(id[i])) || (id[i] >= 'A' && id[i] <= 'F')) << id;
        }
    }
}

TEST(Guid, IdentifiersHaveTheirShapeAndDifferInTheSameMillisecond) {
    const auto before = GUID::counter();
    const std::string a = GUID::create(1766500000000, 0.5);
    const std::string b = GUID::create(1766500000000, 0.5);
    EXPECT_EQ(GUID::counter(), before + 2);
    expectIdentifierShape(a);
    expectIdentifierShape(b);
    // Time and random value are equal, so only the counter can make the two differ.
    EXPECT_NE(a, b);
    std::set<std::string> many;
    for (int i = 0; i < 200; ++i)
        many.insert(GUID::create());
    EXPECT_EQ(many.size(), 200u);
    for (const auto& id : many)
        expectIdentifierShape(id);
}

TEST(Guid, IdentifierIsTheDigestOfTimeCapabilitiesRandomAndCounter) {
    GUID::setCapabilities("TestOS x86_64");
    // Read before create, because the digest uses the counter's value from before the increment.
    const auto counter = GUID::counter();
    const std::string id = GUID::create(1000, 0.5);
    // 0.5 × the largest double, written with an exponent.
    const std::string text = "1000TestOS x86_648.988465674311579e+307" + std::to_string(counter);
    EXPECT_EQ(id, GUID::format(GUID::sha1Hex(text)));
    GUID::setCapabilities("TestOS x86_64");
}

TEST(Guid, UniqueKeyIsTimeThenFraction) {
    EXPECT_EQ(GUID::generateUniqueKey(1766500000000, 0.25), "17665000000000.25");
    EXPECT_EQ(GUID::generateUniqueKey(5, 0), "50.0");
    const std::string key = GUID::generateUniqueKey();
    // The time holds no point, so the first match is the start of the fraction even when the time
    // itself ends in 0.
    const auto point = key.find("0.");
    ASSERT_NE(point, std::string::npos);
    EXPECT_EQ(key.find('.'), point + 1);
    for (char c : key)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || c == '.') << key;
}

}  // namespace
}  // namespace roulette
