/*
 * Pins down the helpers in Utils and the colour matrices they build: money and chip labels, colour
 * bands, text editing, address checks, random numbers and number parsing. Most groups are tables
 * of input and expected output, with the limits of each rule among the rows. Doubles are compared
 * exactly where the result must be the nearest double to a literal, and with a tolerance where
 * matrix arithmetic adds rounding.
 */
#include "utilities/Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace roulette {
namespace {

struct MoneyCase {
    double amount;
    const char* text;
};

class FormatBalance : public testing::TestWithParam<MoneyCase> {};

TEST_P(FormatBalance, ShowsMoneyAsThePlayerSeesIt) {
    EXPECT_EQ(Utils::formatBalance(GetParam().amount), GetParam().text);
}

// Whole amounts show no cents and others show two, with commas between thousands. Rounding comes
// first: 999.999 becomes 1000.00 and so prints 1,000. Below one unit a non-zero amount keeps its
// cents, so 0.004 prints 0.00 rather than 0. NaN prints 0.
INSTANTIATE_TEST_SUITE_P(Examples, FormatBalance,
                         testing::Values(MoneyCase{0, "0"}, MoneyCase{0.05, "0.05"}, MoneyCase{0.5, "0.50"},
                                         MoneyCase{1, "1"}, MoneyCase{1.5, "1.50"}, MoneyCase{1234, "1,234"},
                                         MoneyCase{1234.5, "1,234.50"}, MoneyCase{1234567.891, "1,234,567.89"},
                                         MoneyCase{0.004, "0.00"}, MoneyCase{0.001, "0.00"}, MoneyCase{100, "100"},
                                         MoneyCase{1000000, "1,000,000"}, MoneyCase{999.999, "1,000"},
                                         MoneyCase{0.1 + 0.2, "0.30"}, MoneyCase{123456, "123,456"},
                                         MoneyCase{1250.5, "1,250.50"}, MoneyCase{-1234.5, "-1,234.50"},
                                         MoneyCase{NAN, "0"}));

TEST(FormatBalanceFlag, WithoutCentsShowsTheWholePartOnly) {
    EXPECT_EQ(Utils::formatBalance(1234.5, false), "1,234");
    EXPECT_EQ(Utils::formatBalance(0.5, false), "0.50");  // below one unit the cents always show
}

struct LabelCase {
    double amount;
    const char* text;
};

class FormatChipText : public testing::TestWithParam<LabelCase> {};

TEST_P(FormatChipText, LabelsAStackOnABetSpot) {
    EXPECT_EQ(Utils::formatChipText(GetParam().amount), GetParam().text);
}

// Below ten the label is exact, once the float error in 0.1 + 0.2 is removed. From ten the
// fraction is dropped and a plus shows that something is missing: 12.5 becomes 12+. From 1000 the
// label counts in k, and the plus marks whatever is not a whole number of thousands: 1500 is
// 1.5k+, 2000 is 2k, and 1000.5 becomes 1k+.
INSTANTIATE_TEST_SUITE_P(Examples, FormatChipText,
                         testing::Values(LabelCase{0.5, "0.5"}, LabelCase{2.5, "2.5"}, LabelCase{7, "7"},
                                         LabelCase{9.99, "9.99"}, LabelCase{0.1 + 0.2, "0.3"}, LabelCase{10, "10"},
                                         LabelCase{12.5, "12+"}, LabelCase{25, "25"}, LabelCase{999.5, "999+"},
                                         LabelCase{100.5, "100+"}, LabelCase{150, "150"}, LabelCase{1000, "1k"},
                                         LabelCase{1000.5, "1k+"}, LabelCase{1500, "1.5k+"}, LabelCase{2000, "2k"},
                                         LabelCase{12345, "12.345k+"}));

class FormatChipStackText : public testing::TestWithParam<LabelCase> {};

TEST_P(FormatChipStackText, LabelsAChipInTheSelector) {
    EXPECT_EQ(Utils::formatChipStackText(GetParam().amount), GetParam().text);
}

// No plus is added here: 2500 reads 2.5k, whereas a stack of 1500 on a bet spot reads 1.5k+.
INSTANTIATE_TEST_SUITE_P(Examples, FormatChipStackText,
                         testing::Values(LabelCase{0.5, "0.5"}, LabelCase{25, "25"}, LabelCase{500, "500"},
                                         LabelCase{1000, "1k"}, LabelCase{2500, "2.5k"}, LabelCase{10000, "10k"}));

// 0.1 + 0.2 is 0.30000000000000004 as a double. Rounding to five decimals must give the very
// double that the literal 0.3 stands for, because the comparison is exact and shortestDecimal
// would otherwise print the stray digits.
TEST(FloatCorrection, RoundsToFiveDecimalsAndPrintsShortest) {
    EXPECT_EQ(Utils::floatCorrection(0.1 + 0.2), 0.3);
    EXPECT_EQ(Utils::shortestDecimal(Utils::floatCorrection(0.1 + 0.2)), "0.3");
    EXPECT_EQ(Utils::floatCorrection(12.345), 12.345);
    EXPECT_EQ(Utils::shortestDecimal(Utils::floatCorrection(12.345)), "12.345");
    EXPECT_EQ(Utils::floatCorrection(1.000005), 1.00001);  // halves go up
    EXPECT_EQ(Utils::floatCorrection(1.000004), 1);
    EXPECT_EQ(Utils::floatCorrection(5), 5);
}

// Common formatting would switch to 1e-05 and 1e+21 here. The largest case needs 22 digits, which
// any fixed buffer has to hold, and negative zero must lose its sign.
TEST(ShortestDecimal, NeverUsesAnExponent) {
    EXPECT_EQ(Utils::shortestDecimal(1000), "1000");
    EXPECT_EQ(Utils::shortestDecimal(0.00001), "0.00001");
    EXPECT_EQ(Utils::shortestDecimal(1e21), "1000000000000000000000");
    EXPECT_EQ(Utils::shortestDecimal(-0.0), "0");
    EXPECT_EQ(Utils::shortestDecimal(2.5), "2.5");
}

struct BandCase {
    double amount;
    double band;
};

class ChipColor : public testing::TestWithParam<BandCase> {};

TEST_P(ChipColor, BandOfAnAmount) {
    EXPECT_EQ(Utils::getChipColor(GetParam().amount), GetParam().band);
}

// The lower edge belongs to the band: 4.99 is in 2 and 5 is in 5. Band 1 already starts at 0.9.
// Anything from 0 up to that edge is 0.5, negative amounts and NaN are 0, and the last band has no
// upper end.
INSTANTIATE_TEST_SUITE_P(Edges, ChipColor,
                         testing::Values(BandCase{0.89, 0.5}, BandCase{0.9, 1}, BandCase{0.95, 1}, BandCase{0, 0.5},
                                         BandCase{1.99, 1}, BandCase{2, 2}, BandCase{4.99, 2}, BandCase{5, 5},
                                         BandCase{10, 10}, BandCase{25, 25}, BandCase{50, 50}, BandCase{100, 100},
                                         BandCase{499.99, 100}, BandCase{500, 500}, BandCase{1000, 1000},
                                         BandCase{5000, 5000}, BandCase{10000, 10000}, BandCase{49999.99, 10000},
                                         BandCase{50000, 50000}, BandCase{1e9, 50000}, BandCase{-3, 0}, BandCase{-1, 0},
                                         BandCase{NAN, 0}));

TEST(FindChipMatrixColor, RowsOfTheBandTable) {
    // Here -1 marks a disabled chip and has its own row, although getChipColor puts the same
    // number in band 0 with other negatives. That is why the ordinary negative is tested with -3.
    const auto disabled = Utils::findChipMatrixColor(-1);
    EXPECT_EQ(disabled.brightness, 15);
    EXPECT_EQ(disabled.contrast, 40);
    EXPECT_EQ(disabled.saturation, -100);
    EXPECT_EQ(disabled.hue, 0);
    const auto half = Utils::findChipMatrixColor(0.5);
    const auto negative = Utils::findChipMatrixColor(-3);  // band 0 takes the row of 0.5
    EXPECT_EQ(negative.hue, half.hue);
    EXPECT_EQ(half.hue, -170);
    EXPECT_EQ(Utils::findChipMatrixColor(0.95).hue, -140);  // 0.95 takes the colour of 1
    EXPECT_EQ(Utils::findChipMatrixColor(25).hue, 50);
    EXPECT_EQ(Utils::findChipMatrixColor(60000).hue, 167);
    EXPECT_EQ(Utils::findChipMatrixColor(60000).contrast, 29);
}

// Applies a colour matrix to one RGB colour the way the display's filter does.
std::array<double, 3> applyMatrix(const ColorMatrix& m, std::array<double, 3> rgb) {
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row) {
        // Each row holds factors for red, green, blue and alpha, then an offset in 0 to 255 units.
        // Alpha is taken as fully opaque. The result is not clamped, so a value beyond the display
        // range would still be visible to a test.
        out[row] = m[row * 5] * rgb[0] + m[row * 5 + 1] * rgb[1] + m[row * 5 + 2] * rgb[2] + m[row * 5 + 3] * 255 +
                   m[row * 5 + 4];
    }
    return out;
}

TEST(AdjustFilter, NoAdjustmentIsTheIdentity) {
    const ColorMatrix m = ColorAdjust{}.matrix();
    for (std::size_t i = 0; i < m.size(); ++i)
        EXPECT_NEAR(m[i], kIdentityColorMatrix[i], 1e-12) << i;
}

TEST(AdjustFilter, DisabledChipIsGrey) {
    const ColorMatrix m = Utils::adjustFilter(-1);
    // With saturation at -100 an input must come out with equal channels; two unlike colours show
    // that it is no accident of one input.
    for (const auto& colour : {std::array<double, 3>{200, 30, 30}, std::array<double, 3>{10, 180, 90}}) {
        const auto out = applyMatrix(m, colour);
        EXPECT_NEAR(out[0], out[1], 1e-9);
        EXPECT_NEAR(out[1], out[2], 1e-9);
    }
    EXPECT_EQ(m[18], 1);  // alpha kept
    EXPECT_EQ(m[19], 0);
}

TEST(AdjustFilter, EachAdjustmentMovesColoursTheUsualWay) {
    // The four numbers are brightness, contrast, saturation and hue. Brightness 40 adds 0.4 * 255
    // = 102, so 100 becomes 202. Contrast 50 scales the distance from 128 by 1.5: (100 - 128) *
    // 1.5 + 128 = 86. Saturation and hue have nothing to act on in a grey, so it stays at 100.
    const auto grey = std::array<double, 3>{100, 100, 100};
    EXPECT_NEAR(applyMatrix(ColorAdjust{40, 0, 0, 0}.matrix(), grey)[0], 202, 1e-9);  // +40 % of 255
    EXPECT_NEAR(applyMatrix(ColorAdjust{0, 50, 0, 0}.matrix(), grey)[0], 86, 1e-9);   // away from 128
    EXPECT_NEAR(applyMatrix(ColorAdjust{0, 0, 80, 0}.matrix(), grey)[1], 100, 1e-9);  // greys keep their value
    EXPECT_NEAR(applyMatrix(ColorAdjust{0, 0, 0, 120}.matrix(), grey)[2], 100, 1e-9);
    const auto red = std::array<double, 3>{255, 0, 0};
    const auto rotated = applyMatrix(ColorAdjust{0, 0, 0, 120}.matrix(), red);
    EXPECT_GT(rotated[1], rotated[0]);  // a third of a turn takes red towards green
    const auto saturated = applyMatrix(ColorAdjust{0, 0, 50, 0}.matrix(), std::array<double, 3>{200, 100, 100});
    EXPECT_GT(saturated[0] - saturated[1], 100);
}

TEST(ColorAdjustConcat, AppliesTheFirstMatrixFirst) {
    ColorMatrix add10 = kIdentityColorMatrix;
    add10[4] = 10;
    ColorMatrix twice = kIdentityColorMatrix;
    twice[0] = 2;
    // The order changes the result: adding first gives (1 + 10) * 2 = 22, doubling first gives 1 *
    // 2 + 10 = 12.
    EXPECT_EQ(applyMatrix(ColorAdjust::concat(add10, twice), {1, 0, 0})[0], 22);
    EXPECT_EQ(applyMatrix(ColorAdjust::concat(twice, add10), {1, 0, 0})[0], 12);
}

struct TextCase {
    const char* text;
    const char* expected;
};

class Trim : public testing::TestWithParam<TextCase> {};

TEST_P(Trim, RemovesSpacesOnly) {
    EXPECT_EQ(Utils::trim(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Trim,
                         testing::Values(TextCase{"  ab c  ", "ab c"}, TextCase{"\tab ", "\tab"}, TextCase{"   ", ""},
                                         TextCase{"", ""}, TextCase{"ab\n", "ab\n"}, TextCase{" \t ", "\t"}));

struct ReplaceCase {
    const char* text;
    const char* search;
    const char* replacement;
    const char* expected;
};

class Replace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(Replace, ReplacesEveryOccurrenceOnce) {
    const auto& c = GetParam();
    EXPECT_EQ(Utils::replace(c.text, c.search, c.replacement), c.expected);
}

// The search goes on after the inserted text. Otherwise replacing a with aa would find its own
// output and never end; aa has to stop at aaaa. An empty search text returns the input as it was.
INSTANTIATE_TEST_SUITE_P(Cases, Replace,
                         testing::Values(ReplaceCase{"MAXIMUM BET IS #bet#", "#bet#", "5", "MAXIMUM BET IS 5"},
                                         ReplaceCase{"aa", "a", "aa", "aaaa"},
                                         ReplaceCase{"#id# and #id#", "#id#", "7", "7 and 7"},
                                         ReplaceCase{"none here", "#x#", "1", "none here"},
                                         ReplaceCase{"#a##a#", "#a#", "#a#", "#a##a#"},
                                         ReplaceCase{"abc", "", "x", "abc"}));

TEST(CheckText, CutsLongTextsAndRecordsTheFullText) {
    const auto kept = Utils::checkText("REPEAT", 7);
    EXPECT_EQ(kept.text, "REPEAT");
    EXPECT_FALSE(kept.cut);
    // Eight characters exceed the limit of 7, so 7 - 2 = 5 are kept and two dots bring the result
    // back to 7. With a limit of 1 no character is left and the two dots alone remain, longer than
    // the limit.
    const auto cut = Utils::checkText("ABCDEFGH", 7);
    EXPECT_EQ(cut.text, "ABCDE..");
    EXPECT_EQ(cut.fullText, "ABCDEFGH");
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(Utils::checkText("ABCDEFG", 7).text, "ABCDEFG");
    // Characters, not bytes: an accented word is never cut inside a character.
    EXPECT_EQ(Utils::checkText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3).text, "\xC3\xA9..");
    EXPECT_FALSE(Utils::checkText("\xC3\xA9\xC3\xA9\xC3\xA9", 3).cut);
    EXPECT_EQ(Utils::checkText("ABC", 1).text, "..");
}

struct EmailCase {
    const char* text;
    bool valid;
};

class IsEmail : public testing::TestWithParam<EmailCase> {};

TEST_P(IsEmail, AddressTest) {
    EXPECT_EQ(Utils::isEmail(GetParam().text), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, IsEmail,
                         testing::Values(EmailCase{"ab@cd.ef", true}, EmailCase{"a@b.c", false},
                                         EmailCase{"ab@c", false}, EmailCase{"abc.de@fg", false},
                                         EmailCase{"ab@cd.", false}, EmailCase{"ab@c(d.ef", false},
                                         EmailCase{"@abcd.ef", false}, EmailCase{"abcd.ef@", false},
                                         EmailCase{"abcdef", false}, EmailCase{"a.b@c.de", true},
                                         EmailCase{"ab@cd.ef;", false}, EmailCase{"ab@cd.e%f", false},
                                         EmailCase{"ab cd@ef.gh", true}, EmailCase{"", false}));

TEST(IsEmail, EveryForbiddenCharacterFails) {
    for (char c : std::string("*|,\":<>[]{}`';()&$#%")) {
        std::string text = "ab@cd.ef";
        text.insert(1, 1, c);
        EXPECT_FALSE(Utils::isEmail(text)) << c;
    }
}

TEST(RandomNumber, CoversBothBoundsAndNothingElse) {
    // The third argument replaces the random draw. Three values share the range 0 to 2: 0.34 * 3 =
    // 1.02 gives 1, and 0.999999 * 3 stays below 3 and gives 2. The fraction must stay below 1, or
    // the upper bound would be passed.
    EXPECT_EQ(Utils::randomNumber(0, 2, 0.0), 0);
    EXPECT_EQ(Utils::randomNumber(0, 2, 0.34), 1);
    EXPECT_EQ(Utils::randomNumber(0, 2, 0.999999), 2);
    EXPECT_EQ(Utils::randomNumber(5, 5, 0.7), 5);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(Utils::randomNumber(0, 2));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 200; ++i) {
        const double r = Utils::randomFraction();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

TEST(FindRouletteBetspotColor, ColourNames) {
    EXPECT_EQ(Utils::findRouletteBetspotColor(0), "GREEN");
    EXPECT_EQ(Utils::findRouletteBetspotColor(36), "RED");
    EXPECT_EQ(Utils::findRouletteBetspotColor(35), "BLACK");
    EXPECT_EQ(Utils::findRouletteBetspotColor(-1), "C");
    EXPECT_EQ(Utils::findRouletteBetspotColor(37), "GREEN");
}

// Offers the two methods removeChildren needs. children() returns a copy, and removed records the
// order, which would reveal a skipped child: stepping an index through the shrinking list would
// take 1 and 3 and leave 2.
struct Container {
    std::vector<int> kids{1, 2, 3};
    std::vector<int> removed;
    [[nodiscard]] std::vector<int> children() const { return kids; }
    void removeChild(int child) {
        removed.push_back(child);
        std::erase(kids, child);
    }
};

TEST(RemoveChildren, RemovesEveryChildEvenAsTheListShrinks) {
    Container container;
    Utils::removeChildren(container);
    EXPECT_TRUE(container.kids.empty());
    EXPECT_EQ(container.removed, (std::vector<int>{1, 2, 3}));
}

struct NumberCase {
    const char* text;
    double value;  // NAN: not a number
};

class ToNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ToNumber, ReadsDocumentValues) {
    const double value = Utils::toNumber(GetParam().text);
    if (std::isnan(GetParam().value)) {
        EXPECT_TRUE(std::isnan(value)) << GetParam().text;
    } else {
        EXPECT_EQ(value, GetParam().value) << GetParam().text;
    }
}

// Surrounding white space is ignored, tabs and line ends included, and blank text counts as 0. The
// rest must be a plain decimal number to its last character. Hex, inf and nan are refused although
// strtod takes them, and so is the comma that formatBalance writes between thousands.
INSTANTIATE_TEST_SUITE_P(Cases, ToNumber,
                         testing::Values(NumberCase{"", 0}, NumberCase{"   ", 0}, NumberCase{" 12.5 ", 12.5},
                                         NumberCase{"\t7\n", 7}, NumberCase{"-3", -3}, NumberCase{"+4", 4},
                                         NumberCase{".5", 0.5}, NumberCase{"1e3", 1000}, NumberCase{"abc", NAN},
                                         NumberCase{"12abc", NAN}, NumberCase{"1 2", NAN}, NumberCase{"0x10", NAN},
                                         NumberCase{"inf", NAN}, NumberCase{"nan", NAN}, NumberCase{"-", NAN},
                                         NumberCase{"1,000", NAN}));

}  // namespace
}  // namespace roulette
