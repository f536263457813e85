/*
 * Builds a square button from plateButton's plate with a triangle on top, and redraws both the
 * label text and the triangle whenever the shown page changes.
 */
#include "app/PageButton.h"

#include "app/PlateButton.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"

#include <QColor>
#include <QPolygonF>

namespace roulette {
namespace {

constexpr double kTextSize = 17;
constexpr double kLabelTop = 0.18;     // of the side
constexpr double kPointerNear = 0.62;  // the pointer's edges, of the side
constexpr double kPointerFar = 0.82;
constexpr double kPointerHalfWidth = 10;
const QColor kGold(0xF0, 0xD0, 0x60);

}  // namespace

PageButton::PageButton(QGraphicsItem* parent) : Clip(parent) {
    Clip* plate = plateButton(QString(), kSide, kSide, kTextSize, &label);
    addChild(QStringLiteral("plate"), plate);
    pointer = plate->addChild(QStringLiteral("pointer"), new ShapeClip);
    // Moves the label up from the centred place plateButton gave it, to y 10.8 on a side of 60, to
    // make room for the pointer.
    label->setY(kSide * kLabelTop);
    setButtonMode(true);
    setMouseChildren(false);
    pointFrom(0);
}

// With y growing downwards, page 0 puts the tip at 49.2 and the base at 37.2, so the triangle
// points down; another value swaps the two.
void PageButton::pointFrom(int pageShown) {
    const bool down = pageShown == 0;
    label->setText(down ? QStringLiteral("13–36") : QStringLiteral("0–24"));
    const double mid = kSide / 2;
    const double tip = kSide * (down ? kPointerFar : kPointerNear);
    const double base = kSide * (down ? kPointerNear : kPointerFar);
    pointer->clear();
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({{mid - kPointerHalfWidth, base}, {mid, tip}, {mid + kPointerHalfWidth, base}}));
    triangle.closeSubpath();
    pointer->addPath(triangle, QBrush(kGold));
}

}  // namespace roulette
