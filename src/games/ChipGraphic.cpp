#include "games/ChipGraphic.h"

#include "display/ColorMatrixFilter.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "utilities/Utils.h"

#include <QtMath>

namespace roulette {
namespace {

// The colour layer's own colour; the value's matrix turns it into the colour of its band.
const QColor kBaseColour(0xc8, 0x2a, 0x2a);

}  // namespace

ChipGraphic::ChipGraphic(double diameter, double labelSize, QGraphicsItem* parent) : Clip(parent), size(diameter) {
    const double r = diameter / 2;
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), r, r);
    layer =
        addChild(QStringLiteral("color"), new ShapeClip(disc, QBrush(kBaseColour), QPen(QColor(0x30, 0x10, 0x10), 1)));

    QPainterPath marks;
    for (int i = 0; i < 6; ++i) {
        const double angle = qDegreesToRadians(60.0 * i);
        const QPointF c(std::cos(angle) * r * 0.82, std::sin(angle) * r * 0.82);
        marks.addEllipse(c, r * 0.13, r * 0.13);
    }
    addChild(QStringLiteral("edge"), new ShapeClip(marks, QBrush(Qt::white)));

    QPainterPath inner;
    inner.addEllipse(QPointF(0, 0), r * 0.62, r * 0.62);
    addChild(QStringLiteral("inner"),
             new ShapeClip(inner, QBrush(QColor(0xf6, 0xf2, 0xe6)), QPen(QColor(0x60, 0x60, 0x60), 0.8)));

    TextFormat format;
    format.size = labelSize;
    format.bold = true;
    format.color = 0x000000;
    format.align = TextAlign::Center;
    text = addChild(QStringLiteral("label"), new TextField(QString(), format));
    text->setFieldWidth(diameter);
    setMouseChildren(false);
}

void ChipGraphic::setLabel(const QString& label) {
    text->setText(label);
    text->setPos(-size / 2, -text->textHeight() / 2);
}

QString ChipGraphic::label() const {
    return text->text();
}

void ChipGraphic::colour(double value) {
    colouredFor = value;
    layer->setGraphicsEffect(new ColorMatrixFilter(Utils::adjustFilter(value)));
}

}  // namespace roulette
