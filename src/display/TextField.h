#pragma once

#include "display/Clip.h"
#include "display/TextFormat.h"

class QGraphicsTextItem;

namespace roulette {

// A text field: plain text, or the small HTML subset of HtmlSubset, drawn in one format.
// By default it is one line, sized to its text, and takes no touches (`setMouseEnabled(true)`
// makes it a target). With a width set, the text is laid out in that width and aligned in
// it; with word wrap, long lines wrap at that width. Without multiline, line breaks in the
// text show as spaces. The text is 2 pixels from each edge of the field, as the design's
// text fields draw it.
class TextField : public Clip {
public:
    explicit TextField(QGraphicsItem* parent = nullptr);
    TextField(const QString& text, const TextFormat& format, QGraphicsItem* parent = nullptr);
    // A field `fieldWidth` wide (see setFieldWidth), laid out once.
    TextField(const QString& text, const TextFormat& format, double fieldWidth, QGraphicsItem* parent = nullptr);

    void setText(const QString& text);
    void setHtmlText(const QString& html);
    // The text without markup; line breaks read as "\n".
    [[nodiscard]] QString text() const;
    // The text last given to setHtmlText, or the plain text escaped as HTML.
    [[nodiscard]] QString htmlText() const;

    void setFormat(const TextFormat& format);
    [[nodiscard]] const TextFormat& format() const { return textFormat; }
    // 0 or below: the field is as wide as its text.
    void setFieldWidth(double width);
    [[nodiscard]] double fieldWidth() const { return fixedWidth; }
    void setMultiline(bool on);
    [[nodiscard]] bool multiline() const { return lines; }
    void setWordWrap(bool on);
    [[nodiscard]] bool wordWrap() const { return wraps; }
    // Lets the player type into the field (a login input); the field then takes its own touches.
    void setEditable(bool on);

    // Size of the laid out text, margins included, in the field's coordinates.
    [[nodiscard]] double textWidth() const;
    // The width the text takes on one line, whatever the field's width.
    [[nodiscard]] double naturalWidth() const;
    [[nodiscard]] double textHeight() const;
    // Where the laid out lines lie, as aligned in the field, in the field's coordinates: unlike
    // the field's width, it shows a text that runs past the field's edge.
    [[nodiscard]] QRectF linesRect() const;

    [[nodiscard]] QGraphicsTextItem& textItem() const { return *item; }

private:
    void relayout();
    [[nodiscard]] bool editable() const;

    QGraphicsTextItem* item;
    TextFormat textFormat;
    QString source;
    bool html = false;
    double fixedWidth = 0;
    bool lines = false;
    bool wraps = false;
};

}  // namespace roulette
