/*
 * Lays out plain text or markup in a child text item and measures the result. The setters store
 * their value and call relayout(), which rebuilds the item's document from the stored source and
 * format, so a setter given the value already held can return early. Measurements and text() read
 * the laid out document, while htmlText() reads the stored source. Editability lives in the child
 * item's interaction flags and needs no new layout.
 */
#include "display/TextField.h"

#include "utilities/HtmlSubset.h"

#include <QColor>
#include <QFont>
#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace roulette {

namespace {

constexpr double kGutter = 2;

Qt::Alignment alignmentOf(TextAlign align) {
    switch (align) {
        case TextAlign::Center:
            return Qt::AlignHCenter;
        case TextAlign::Right:
            return Qt::AlignRight;
        case TextAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

}  // namespace

TextField::TextField(QGraphicsItem* parent) : TextField(QString(), TextFormat(), parent) {}

TextField::TextField(const QString& text, const TextFormat& format, QGraphicsItem* parent)
    : TextField(text, format, 0, parent) {}

TextField::TextField(const QString& text, const TextFormat& format, double fieldWidth, QGraphicsItem* parent)
    : Clip(parent),
      item(new QGraphicsTextItem(this)),
      textFormat(format),
      source(text),
      fixedWidth(std::max(0.0, fieldWidth)) {
    // The field and its text item both start deaf to the mouse; setEditable() later opens the item
    // alone.
    setMouseEnabled(false);
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setAcceptHoverEvents(false);
    item->document()->setDocumentMargin(kGutter);
    // Laid out text is drawn once and repainted only when it changes.
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    relayout();
}

// Laying text out is the costly part of a field, so a setter that changes nothing leaves it be;
// an editable field's text is the player's, so a text set on it always replaces it.
void TextField::setText(const QString& text) {
    if (!html && text == source && !editable()) {
        return;
    }
    source = text;
    html = false;
    relayout();
}

void TextField::setHtmlText(const QString& markup) {
    // The html flag is compared as well, because the same string given earlier as plain text was
    // laid out with its tags showing.
    if (html && markup == source && !editable()) {
        return;
    }
    source = markup;
    html = true;
    relayout();
}

QString TextField::text() const {
    // Taken from the document, so it includes what the player has typed, and a single-line field
    // given "a\nb" reads "a b".
    QString plain = item->toPlainText();
    plain.replace(QChar::LineSeparator, u'\n');
    plain.replace(QChar::ParagraphSeparator, u'\n');
    return plain;
}

QString TextField::htmlText() const {
    return html ? source : source.toHtmlEscaped();
}

void TextField::setFormat(const TextFormat& format) {
    if (format == textFormat) {
        return;
    }
    textFormat = format;
    relayout();
}

void TextField::setFieldWidth(double width) {
    // Compares the width after clamping: -5 on a field already sized to its text counts as 0 and
    // changes nothing.
    if (std::max(0.0, width) == fixedWidth) {
        return;
    }
    fixedWidth = std::max(0.0, width);
    relayout();
}

void TextField::setMultiline(bool on) {
    if (on == lines) {
        return;
    }
    lines = on;
    relayout();
}

void TextField::setWordWrap(bool on) {
    if (on == wraps) {
        return;
    }
    wraps = on;
    relayout();
}

void TextField::setEditable(bool on) {
    item->setTextInteractionFlags(on ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    // Without the left button the item would get no press to place the cursor or take the focus.
    item->setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
}

bool TextField::editable() const {
    return (item->textInteractionFlags() & Qt::TextEditable) != 0;
}

double TextField::textWidth() const {
    return item->document()->size().width();
}

double TextField::naturalWidth() const {
    return item->document()->idealWidth();
}

double TextField::textHeight() const {
    return item->document()->size().height();
}

QRectF TextField::linesRect() const {
    QRectF area;
    const QTextDocument& document = *item->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout == nullptr) {
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            // A line's rectangle is relative to its block's layout, so the layout's position is
            // added to bring all blocks into the document's coordinates before they are joined.
            area |= layout->lineAt(i).naturalTextRect().translated(layout->position());
        }
    }
    return item->mapRectToParent(area);
}

// Rebuilds the document from source, so callers store their new value first. The font and text
// option are set before the text, and the width last, because sizing to the text needs its lines
// in place.
void TextField::relayout() {
    QFont font(textFormat.face);
    // Rounded to whole pixels, so 12.6 becomes 13, and kept at 1 or more because Qt rejects a
    // pixel size of 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(textFormat.size))));
    font.setBold(textFormat.bold);
    item->setFont(font);
    // The mask keeps the 24 colour bits, and fromRgb() ignores alpha, so the text is opaque.
    item->setDefaultTextColor(QColor::fromRgb(static_cast<QRgb>(textFormat.color & 0xFFFFFFu)));

    QTextOption option;
    option.setAlignment(alignmentOf(textFormat.align));
    // Word wrap has an effect only with a width set; a field sized to its text has no edge to wrap
    // at.
    option.setWrapMode(wraps && fixedWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    item->document()->setDefaultTextOption(option);

    if (html) {
        item->setHtml(QString::fromStdString(HtmlSubset::toRichText(source.toStdString(), textFormat.size, lines)));
    } else if (lines) {
        item->setPlainText(source);
    } else {
        QString single = source;
        // The pair goes first, so "a\r\nb" gets one space instead of two.
        single.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        single.replace(u'\n', u' ');
        single.replace(u'\r', u' ');
        item->setPlainText(single);
    }

    prepareGeometryChange();
    if (fixedWidth > 0) {
        item->setTextWidth(fixedWidth);
    } else {
        // -1 lifts any earlier width, so the ideal width below is measured on unwrapped lines.
        item->setTextWidth(-1);
        if (textFormat.align != TextAlign::Left) {
            // Lines of a field sized to its text are aligned within its widest line.
            item->setTextWidth(item->document()->idealWidth() + 2 * kGutter);
        }
    }
    // The text item keeps a cached picture; a change repaints it whole, or a field drawn before
    // would go on showing its old picture in the window.
    item->update();
}

}  // namespace roulette
