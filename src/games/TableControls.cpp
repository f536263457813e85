/*
 * Builds the table's vector art from painter paths, as two-frame clips for the spots and the arrow
 * and as a box with a text child for the buttons. The makers return new objects that nothing here
 * owns, so the caller has to take them over. Spot art and button labels can be redone later in
 * place, through the same methods that first filled them.
 */
#include "games/TableControls.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/FrameArt.h"

#include <QPolygonF>

namespace roulette {
namespace {

const QColor kGold(0xd4, 0xaf, 0x37);
const QColor kPanel(0x15, 0x15, 0x15, 0xd0);
constexpr double kLabelSize = 14;
constexpr double kSmallestLabelSize = 9;

}  // namespace

FrameArt* TableControls::spotArt(const QPainterPath& outline) {
    auto* art = new FrameArt(2);
    drawSpotArt(*art, outline);
    return art;
}

void TableControls::drawSpotArt(FrameArt& art, const QPainterPath& outline) {
    art.setFrameParts(1, {{outline, QBrush(QColor(0xff, 0xf6, 0xc0, 0xb0))}});
    art.setFrameParts(2, {{outline, QBrush(QColor(0xff, 0xf2, 0x9e, 0xc0))}});
}

FrameArt* TableControls::panelArrow() {
    auto* arrow = new FrameArt(2);
    arrow->addFrameLabel(1, QStringLiteral("on"));
    arrow->addFrameLabel(2, QStringLiteral("off"));
    QPainterPath box;
    // 7 mm across on the tablet's reference screen (ReferenceScreen).
    box.addRoundedRect(0, 0, 56, 46, 8, 8);
    QPainterPath up;
    // Stage y grows downwards, so the tip at y 16 lies above the base at y 30; x 28 is the middle
    // of the 56 wide box.
    up.addPolygon(QPolygonF({{16, 30}, {28, 16}, {40, 30}}));
    up.closeSubpath();
    QPainterPath down;
    down.addPolygon(QPolygonF({{16, 16}, {28, 30}, {40, 16}}));
    down.closeSubpath();
    const QPen edge(kGold, 2);
    arrow->setFrameParts(1, {{box, QBrush(kPanel), edge}, {up, QBrush(kGold)}});
    arrow->setFrameParts(2, {{box, QBrush(kPanel), edge}, {down, QBrush(kGold)}});
    arrow->setButtonMode(true);
    return arrow;
}

Clip* TableControls::button(const QString& label, double width, double height) {
    auto* button = new ShapeClip();
    QPainterPath path;
    path.addRoundedRect(0, 0, width, height, 8, 8);
    button->addPath(path, QBrush(kPanel), QPen(kGold, 2));
    TextFormat format;
    format.size = kLabelSize;
    format.bold = true;
    format.color = 0xFFFFFF;
    format.align = TextAlign::Center;
    auto* text = button->addChild(QStringLiteral("label"), new TextField(label, format));
    text->setFieldWidth(width);
    text->setPos(0, (height - text->textHeight()) / 2);
    button->setButtonMode(true);
    button->setMouseChildren(false);
    // Runs once the field width is set, since the fitting compares the text with that width.
    setLabel(*button, label);
    return button;
}

void TableControls::setLabel(Clip& button, const QString& label) {
    // The button must hold a TextField child named "label", as those from button() do.
    auto* text = button.child<TextField>(QStringLiteral("label"));
    // Taken before the text or size changes, so that a smaller type stays on the same middle line.
    const double centre = text->y() + text->textHeight() / 2;
    text->setText(label);
    TextFormat format = text->format();
    // Starts from full size again, so a short label after a long one regains its 14.
    format.size = kLabelSize;
    text->setFormat(format);
    // Steps down from 14 to 9 at the lowest; a label still too wide at 9 is left so.
    while (format.size > kSmallestLabelSize && text->naturalWidth() > text->fieldWidth()) {
        format.size -= 1;
        text->setFormat(format);
    }
    text->setY(centre - text->textHeight() / 2);
}

}  // namespace roulette
