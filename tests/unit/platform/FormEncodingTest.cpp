/*
 * Pins down percent-encoding, first for single values from a table and then for whole forms.
 * Letters, digits and the marks - . _ ~ stay as they are, while the other bytes tested become %
 * and two uppercase hex digits.
 */
#include "platform/HttpTransport.h"

#include <gtest/gtest.h>

#include <string>

namespace roulette {
namespace {

struct EncodingCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::string value;
    std::string encoded;
};

class UrlEncodeTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(UrlEncodeTest, EncodesEverythingButTheUnreservedCharacters) {
    EXPECT_EQ(urlEncode(GetParam().value), GetParam().encoded);
}

// The NUL case passes its length of 2, because a string built from the bare literal would end at
// the NUL and be empty. The two-byte UTF-8 character is encoded byte by byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEncodeTest,
    ::testing::Values(EncodingCase{"Unreserved", "AZaz09-._~", "AZaz09-._~"}, EncodingCase{"Plus", "1+1", "1%2B1"},
                      EncodingCase{"Space", "a b", "a%20b"}, EncodingCase{"Separators", "a=b&c", "a%3Db%26c"},
                      EncodingCase{"Percent", "100%", "100%25"},
                      EncodingCase{"Reserved", "/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
                      EncodingCase{"Utf8", "\xC3\xA9", "%C3%A9"},
                      EncodingCase{"NulAndControl", std::string("\0\n", 2), "%00%0A"}, EncodingCase{"Empty", "", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EncodeForm, JoinsEncodedPairsInOrder) {
    // A space turns into %20, not +, and an empty value keeps its equals sign.
    EXPECT_EQ(encodeForm({{"user", "a+b c"}, {"pass", "x&y=z"}, {"empty", ""}}),
              "user=a%2Bb%20c&pass=x%26y%3Dz&empty=");
    EXPECT_EQ(encodeForm({}), "");
    EXPECT_EQ(encodeForm({{"k=1", "v"}}), "k%3D1=v");
}

}  // namespace
}  // namespace roulette
