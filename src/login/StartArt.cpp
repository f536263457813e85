/*
 * Builds the gold buttons and text labels as ready-made display objects. Both kinds of button
 * start from the same plate, add their text through the label maker and then place it by its
 * measured height, so a caption has to exist before its position can be worked out.
 */
#include "login/StartArt.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace roulette {

namespace {

constexpr std::uint32_t kInk = 0x2a1a08;

// The gold plate of a button, taking touches as one.
Clip* plate(double width, double height) {
    auto* button = new Clip;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width, height), 14, 14);
    QLinearGradient gold(0, 0, 0, height);
    gold.setColorAt(0, QColor(0xf3, 0xd7, 0x7a));
    gold.setColorAt(0.5, QColor(0xd4, 0xaf, 0x37));
    gold.setColorAt(1, QColor(0x9c, 0x74, 0x1c));
    button->addChild(QStringLiteral("art"), new ShapeClip(shape, QBrush(gold), QPen(QColor(0x6b, 0x3a, 0x1a), 3)));
    // Touches on the children are off, so the art and the captions added later do not take a touch
    // away from the button itself.
    button->setMouseChildren(false);
    button->setButtonMode(true);
    return button;
}

}  // namespace

Clip* StartArt::button(const QString& text, const QString& labelName, double width, double height) {
    Clip* button = plate(width, height);
    auto* caption = button->addChild(labelName, label(text, height * 0.36, kInk, width));
    // At the default height of 80 the type size is 28.8; a caption measuring 34 would sit at (80 -
    // 34) / 2 = 23.
    caption->setY((height - caption->textHeight()) / 2);
    return button;
}

Clip* StartArt::describedButton(const QString& text, const QString& labelName, const QString& description,
                                const QString& descriptionName, double width, double height) {
    Clip* button = plate(width, height);
    auto* caption = button->addChild(labelName, label(text, height * 0.3, kInk, width));
    auto* line = button->addChild(descriptionName, label(description, height * 0.19, kInk, width, false));
    const double gap = height * 0.02;
    // Caption, gap and line are centred as one block: at height 100, texts of 36 and 23 with a gap
    // of 2 put the caption at 19.5 and the line at 57.5.
    caption->setY((height - caption->textHeight() - gap - line->textHeight()) / 2);
    line->setY(caption->y() + caption->textHeight() + gap);
    return button;
}

TextField* StartArt::label(const QString& text, double size, std::uint32_t color, double width, bool bold) {
    TextFormat format;
    format.size = size;
    format.bold = bold;
    format.color = color;
    format.align = width > 0 ? TextAlign::Center : TextAlign::Left;
    auto* field = new TextField(text, format);
    if (width > 0) {
        field->setFieldWidth(width);
    }
    return field;
}

}  // namespace roulette
