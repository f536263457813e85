/*
 * Checks HtmlSubset::toRichText, which reduces HTML to a small set of elements and attributes. The
 * table pairs markup with the exact rich text expected, and further tests push nesting depth and
 * attribute length far beyond ordinary input. The whole output string is compared, so a change in
 * attribute order or spacing counts as a failure too.
 */
#include "utilities/HtmlSubset.h"

#include <gtest/gtest.h>

#include <string>

namespace roulette {
namespace {

struct HtmlCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* what;
    const char* html;
    // When false, a line break, a paragraph's opening tag and its closing tag each turn into one
    // space, which can leave a space at the end.
    bool multiline;
    const char* richText;
};

class HtmlSubsetCase : public testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlSubsetCase, KeepsTheSubsetAndDropsTheRest) {
    const HtmlCase& c = GetParam();
    // Relative font sizes build on the 12: +2 gives 14, -4 gives 8, and fractions round to whole
    // pixels, so +2.5 gives 15 and -1.25 gives 11. The absolute size 999 is cut to 200. A size
    // with four digits, two signs or a point lacking digits on one side is dropped, while its
    // element stays as a span without style.
    EXPECT_EQ(HtmlSubset::toRichText(c.html, 12, c.multiline), c.richText);
}

INSTANTIATE_TEST_SUITE_P(
    Markup, HtmlSubsetCase,
    testing::Values(
        HtmlCase{"PlainText", "MINIMUM BET IS 5", true, "MINIMUM BET IS 5"},
        HtmlCase{"BoldUnderline", "<b>Bonus</b> <u>terms</u>", true, "<b>Bonus</b> <u>terms</u>"},
        HtmlCase{"StrongAndEm", "<STRONG>a</STRONG><em>b</em>", true, "<b>a</b><i>b</i>"},
        HtmlCase{"LineBreaks", "a<br>b<br/>c<br />d", true, "a<br/>b<br/>c<br/>d"},
        HtmlCase{"SingleLineBreaksAreSpaces", "a<br/>b<p>c</p>", false, "a b c "},
        HtmlCase{"ParagraphAlign", "<p align=\"CENTER\">c</p><p align=\"evil\">d</p>", true,
                 "<p align=\"center\">c</p><p>d</p>"},
        HtmlCase{"FontBecomesStyledSpan", "<font color=\"#FF0000\" face=\"Arial\" size=\"14\">r</font>", true,
                 "<span style=\"color:#FF0000;font-family:'Arial';font-size:14px;\">r</span>"},
        HtmlCase{"RelativeFontSize", "<font size='+2'>a</font><font size=-4>b</font>", true,
                 "<span style=\"font-size:14px;\">a</span><span style=\"font-size:8px;\">b</span>"},
        HtmlCase{"MalformedAttributesDropped",
                 "<font color=\"red;background:url(x)\" face=\"a'b\" size=\"huge\">r</font>", true, "<span>r</span>"},
        HtmlCase{"ImagesAndLinksDropped", "<img src=\"file:///etc/passwd\">x<a href=\"http://h/\">y</a>", true, "xy"},
        HtmlCase{"ScriptAndStyleBodiesDropped", "<script>alert(1)</script>t<style>p{color:red}</style>u", true, "tu"},
        HtmlCase{"CommentsDropped", "a<!-- <b> -->b", true, "ab"},
        HtmlCase{"UnclosedTagsClosed", "<b><i>x", true, "<b><i>x</i></b>"},
        HtmlCase{"MisnestedTagsRepaired", "<u><b>x</u>y", true, "<u><b>x</b></u>y"},
        HtmlCase{"StrayCloseDropped", "</b>x", true, "x"}, HtmlCase{"LoneLessThanEscaped", "a < 3", true, "a &lt; 3"},
        HtmlCase{"EntitiesKept", "&lt;b&gt; &amp;", true, "&lt;b&gt; &amp;"},
        HtmlCase{"Lists", "<ul><li>one</li></ul>", true, "<ul><li>one</li></ul>"},
        HtmlCase{"FramesFormsAndHeadGoWithTheirContent",
                 "<head><title>T</title></head><iframe src=\"https://x/\">f</iframe>a<form><input>i</form>b", true,
                 "ab"},
        HtmlCase{"FontSizeKeptWithinBounds", "<font size=\"999\">a</font><font size=\"+2.5\">b</font>", true,
                 "<span style=\"font-size:200px;\">a</span><span style=\"font-size:15px;\">b</span>"},
        HtmlCase{"SizesOfOneToThreeDigitsAndAFraction",
                 "<font size=\"1000\">a</font><font size=\"12.\">b</font><font size=\".5\">c</font>"
                 "<font size=\"+-1\">d</font><font size=\"-1.25\">e</font>",
                 true,
                 "<span>a</span><span>b</span><span>c</span><span>d</span><span style=\"font-size:11px;\">e</span>"},
        HtmlCase{"AttributesQuotedUnquotedOrWithoutValue",
                 "<p title=x align = 'center' hidden>a</p><p align=\"right>b</p><p x= align=left>c</p>"
                 "<font ALIGN=right SIZE=\" 14 \" color=>d</font>",
                 true, "<p align=\"center\">a</p><p>b</p><p>c</p><span style=\"font-size:14px;\">d</span>"}),
    [](const auto& param) { return std::string(param.param.what); });

std::string repeated(const std::string& part, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// Elements nested past the bound are not written; their text, and the elements around them,
// stay where they were.
TEST(HtmlSubsetNesting, ElementsPastTheBoundAreNotWrittenAndTheirTextStays) {
    constexpr std::size_t kMax = HtmlSubset::kMaxDepth;
    // 30000 elements are opened and none is closed, so the converter itself adds a closing tag for
    // each element it wrote, kMaxDepth in total.
    EXPECT_EQ(HtmlSubset::toRichText(repeated("<b>", 30000) + "deep", 12, true),
              repeated("<b>", kMax) + "deep" + repeated("</b>", kMax));
    // The outer u takes one level, which leaves kMaxDepth - 1 for the i elements. The surplus
    // closing tags must not close u, so y stays inside it and z follows. With 100 i elements in
    // the input, the expectation needs kMaxDepth to be 101 at most.
    EXPECT_EQ(HtmlSubset::toRichText("<u>" + repeated("<i>", 100) + "x" + repeated("</i>", 100) + "y</u>z", 12, true),
              "<u>" + repeated("<i>", kMax - 1) + "x" + repeated("</i>", kMax - 1) + "y</u>z");
}

// Attribute values and font sizes of any length are read without running out of stack (a
// language text with a font size or a title of some ten thousand characters once did).
TEST(HtmlSubsetLongAttributes, AreReadWhateverTheirLength) {
    // As a fraction, these zeros leave the value at 1, so the size is 12 + 1 = 13. As a title they
    // are dropped, and the align after them must still be found.
    const std::string digits(200000, '0');
    EXPECT_EQ(HtmlSubset::toRichText("<font size=\"+1." + digits + "\">a</font>", 12, true),
              "<span style=\"font-size:13px;\">a</span>");
    EXPECT_EQ(HtmlSubset::toRichText("<p title=\"" + digits + "\" align='center'>b</p>", 12, true),
              "<p align=\"center\">b</p>");
}

}  // namespace
}  // namespace roulette
