/*
 * Checks how help markup is reduced to a small subset of HTML. Most tests send XML through
 * richText, which parses and converts it, and compare the complete output, so an extra tag or
 * attribute fails as surely as a missing one. The rest count tags in extremely deep documents or
 * ask HtmlSubset directly whether a link may be opened.
 */
#include "tables/HelpMarkup.h"

#include "utilities/HtmlSubset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace roulette {
namespace {

// The 12 is the size that relative font sizes start from: size="+2" comes out as 14px. A parse
// failure is reported but doesn't stop the conversion, since a function returning a value can't
// use ASSERT.
std::string richText(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(HelpMarkup::parse(document, xml)) << xml;
    return HelpMarkup::toRichText(document, 12);
}

// Equivalent elements are unified, strong to b and em to i, and the align value is lower-cased.
// The html and body wrappers vanish, and font turns into a span with a style.
TEST(HelpMarkup, FormattingOfTheSubsetIsKept) {
    EXPECT_EQ(richText("<html><body><p align=\"CENTER\"><b>A</b><br/><i>b</i> <u>c</u></p>"
                       "<ul><li><strong>d</strong></li><li><em>e</em></li></ul></body></html>"),
              "<p align=\"center\"><b>A</b><br/><i>b</i> <u>c</u></p><ul><li><b>d</b></li><li><i>e</i></li></ul>");
    EXPECT_EQ(richText(R"x(<p><font color="#FF0000" size="+2" face="Arial">x</font></p>)x"),
              R"x(<p><span style="color:#FF0000;font-family:'Arial';font-size:14px;">x</span></p>)x");
}

// These elements lose their content as well as their tags, unlike unknown elements, whose text
// stays.
TEST(HelpMarkup, ScriptsImagesAndStylesGoWithTheirContent) {
    const std::string text = richText(
        "<help><head><title>T</title></head><p>before<script>alert('x')</script>"
        "<img src=\"https://tracker.example/pixel.png\"/><style>p{}</style>after</p>"
        "<iframe src=\"https://x.example/\">frame text</iframe></help>");
    EXPECT_EQ(text, "<p>beforeafter</p>");
}

TEST(HelpMarkup, UnknownElementsLeaveTheirTextAndAttributesAreChecked) {
    EXPECT_EQ(
        richText(
            R"x(<doc><h1 onclick="x()">Title</h1><p style="background:url(https://x/)" align="evil">t</p></doc>)x"),
        "Title<p>t</p>");
    // Each attribute is judged by itself and dropped if unacceptable, while the element remains.
    // Here the colour carries a second style rule, the size is far too large and the face holds a
    // quote that would end the quoted font name, so a bare span is left.
    EXPECT_EQ(richText(R"x(<p><font color="red;background:url(x)" size="99999" face="x'y">z</font></p>)x"),
              "<p><span>z</span></p>");
}

// Parsing turns entities and CDATA into plain characters, so they must be escaped again on output;
// otherwise the text <b> would become an element.
TEST(HelpMarkup, TextIsEscaped) {
    EXPECT_EQ(richText("<p>&lt;b&gt;not bold&lt;/b&gt; &amp; <![CDATA[<img src=x>]]></p>"),
              "<p>&lt;b&gt;not bold&lt;/b&gt; &amp; &lt;img src=x&gt;</p>");
}

TEST(HelpMarkup, LinksKeepOnlyHttpAndHttpsAddresses) {
    EXPECT_EQ(richText(R"x(<p><a href="https://casino.example/rules?a=1&amp;b=&quot;">rules</a></p>)x"),
              R"x(<p><a href="https://casino.example/rules?a=1&amp;b=&quot;">rules</a></p>)x");
    // A refused address costs the link its tag but not its text.
    EXPECT_EQ(richText(R"x(<p><a href="javascript:alert(1)">x</a><a href="file:///etc/passwd">y</a></p>)x"),
              "<p>xy</p>");
}

// Counts matches that don't overlap. The part must not be empty: the search would then never move
// forward and the loop would not end.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

struct NestingCase {
    const char* element;
    std::size_t writtenLevels;  // how many of the nested elements the rich text keeps
};

class HelpMarkupNesting : public testing::TestWithParam<NestingCase> {};

// A document nested far deeper than any help page (12,000 levels were the most the walk
// survived) keeps all of its text, and the formatting stops at the nesting bound.
TEST_P(HelpMarkupNesting, DeepDocumentKeepsItsTextAndBoundsItsNesting) {
    constexpr int kLevels = 30000;
    const std::string name = GetParam().element;
    std::string xml = "<help><p>";
    for (int level = 0; level < kLevels; ++level) {
        xml += "<" + name + ">";
    }
    xml += "deep";
    for (int level = 0; level < kLevels; ++level) {
        xml += "</" + name + ">";
    }
    xml += "after</p></help>";

    const std::string text = richText(xml);
    // strong is written as b, so that is the tag to count. The closing bracket in the search text
    // keeps <b> from matching <br/>.
    const std::string tag = name == "strong" ? "b" : name;
    EXPECT_EQ(occurrences(text, "<" + tag + ">"), GetParam().writtenLevels);
    // Equal counts of opening and closing tags show that the bound cuts whole elements and leaves
    // the output balanced.
    EXPECT_EQ(occurrences(text, "</" + tag + ">"), GetParam().writtenLevels);
    EXPECT_NE(text.find("deep"), std::string::npos);
    // Text after the deep branch must still land inside the outer paragraph. The min keeps substr
    // within range when the output is shorter than 80 characters.
    EXPECT_TRUE(text.ends_with("after</p>")) << text.substr(text.size() - std::min<std::size_t>(text.size(), 80));
}

// One less than kMaxDepth, because the enclosing p is written too and takes a level. A div is
// never written, so its count is 0 at any depth.
INSTANTIATE_TEST_SUITE_P(Elements, HelpMarkupNesting,
                         testing::Values(NestingCase{"strong", HtmlSubset::kMaxDepth - 1},
                                         NestingCase{"ul", HtmlSubset::kMaxDepth - 1}, NestingCase{"div", 0}),
                         [](const auto& param) { return std::string(param.param.element); });

struct LinkCase {
    const char* url;
    bool openable;
};

class HelpMarkupLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(HelpMarkupLinks, OnlyWebAddressesWithAHostOpen) {
    EXPECT_EQ(HtmlSubset::isOpenableLink(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Addresses, HelpMarkupLinks,
                         testing::Values(LinkCase{"https://casino.example/help", true},
                                         LinkCase{"HTTP://casino.example", true},
                                         LinkCase{"javascript:alert(1)", false}, LinkCase{"file:///etc/passwd", false},
                                         LinkCase{"data:text/html,hi", false}, LinkCase{"https:///path", false},
                                         LinkCase{"https://", false}, LinkCase{"https://a.example/x y", false},
                                         LinkCase{"https://a.example/\nx", false}, LinkCase{"//casino.example", false},
                                         LinkCase{"ftp://casino.example", false}));

}  // namespace
}  // namespace roulette
