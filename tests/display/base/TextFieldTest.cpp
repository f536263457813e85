/*
 * Checks TextField through both its own readings and the Qt text item beneath it, which shows
 * whether a setting really reached the layout. The cases cover plain and HTML text, line breaks,
 * wrapping and alignment, and change settings on a live field to see the text laid out again.
 */
#include "display/TextField.h"

#include <QFont>
#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace roulette {
namespace {

// The colour is packed as 0xRRGGBB, so 0xFFFF00 is red 255, green 255, blue 0.
TextFormat format(double size = 12, bool bold = false, std::uint32_t colour = 0x000000,
                  TextAlign align = TextAlign::Left) {
    TextFormat f;
    f.size = size;
    f.bold = bold;
    f.color = colour;
    f.align = align;
    return f;
}

TEST(TextField, ShowsPlainTextInItsFormat) {
    TextField field("BALANCE", format(10, true, 0xFFFF00));
    EXPECT_EQ(field.text(), "BALANCE");
    const QFont font = field.textItem().font();
    EXPECT_EQ(font.family(), kTypeface);
    EXPECT_EQ(font.pixelSize(), 10);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(field.textItem().defaultTextColor(), QColor(255, 255, 0));
    EXPECT_FALSE(field.mouseEnabled());  // labels take no touches unless asked to

    // Plain text is never parsed as markup; its special characters come back escaped from
    // htmlText().
    field.setText("<b>not markup</b>");
    EXPECT_EQ(field.text(), "<b>not markup</b>");
    EXPECT_EQ(field.htmlText(), "&lt;b&gt;not markup&lt;/b&gt;");
}

TEST(TextField, IsOneLineUnlessMultiline) {
    TextField field("first\nsecond", format());
    // The line break only reads as a space here. The field keeps the original, as switching to
    // multiline brings it back.
    EXPECT_EQ(field.text(), "first second");
    const double oneLine = field.textHeight();
    field.setMultiline(true);
    EXPECT_EQ(field.text(), "first\nsecond");
    EXPECT_GT(field.textHeight(), oneLine * 1.6);
}

TEST(TextField, WrapsWordsAtItsWidth) {
    TextField field("an error message long enough to need several lines of text", format(11, true));
    const double oneLine = field.textHeight();
    EXPECT_GT(field.textWidth(), 200);
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setFieldWidth(120);
    EXPECT_DOUBLE_EQ(field.textWidth(), 120);
    // More than 2.5 times one line means at least three lines.
    EXPECT_GT(field.textHeight(), oneLine * 2.5);
}

TEST(TextField, HtmlTextFormatsAndTextReadsWithoutMarkup) {
    TextField field;
    field.setMultiline(true);
    field.setHtmlText("Error <b>7002</b><br/><img src=\"x.png\">again");
    // The break reads as a newline and the image leaves no trace, while htmlText() returns the
    // source unchanged.
    EXPECT_EQ(field.text().toStdString(), "Error 7002\nagain");
    EXPECT_EQ(field.htmlText(), "Error <b>7002</b><br/><img src=\"x.png\">again");
    QTextCursor cursor = field.textItem().document()->find("7002");
    ASSERT_FALSE(cursor.isNull());
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST(TextField, AlignsWithinItsWidth) {
    const auto lineLeft = [](const TextField& field) {
        // The natural rectangle hugs the glyphs instead of filling the line, so its left edge
        // moves with the alignment.
        return field.textItem().document()->firstBlock().layout()->lineAt(0).naturalTextRect().left();
    };
    TextField field("5", format(12, false, 0, TextAlign::Left));
    field.setFieldWidth(200);
    const double left = lineLeft(field);
    field.setFormat(format(12, false, 0, TextAlign::Center));
    const double centre = lineLeft(field);
    field.setFormat(format(12, false, 0, TextAlign::Right));
    const double right = lineLeft(field);
    EXPECT_LT(left, 5);
    EXPECT_NEAR(centre, 100, 10);
    EXPECT_GT(right, 180);
}

}  // namespace
}  // namespace roulette
