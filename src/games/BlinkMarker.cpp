#include "games/BlinkMarker.h"

#include "display/TextField.h"

#include <cmath>

namespace roulette {

BlinkMarker::BlinkMarker(const QString& label, double size, QGraphicsItem* parent) : Clip(parent) {
    TextFormat format;
    format.size = size;
    format.bold = true;
    format.color = 0xFFD54A;
    format.align = TextAlign::Center;
    field = addChild(QStringLiteral("text"), new TextField(QString(), format));
    setText(label);
    setTotalFrames(kFrames);
    setMouseEnabled(false);
    setMouseChildren(false);
}

void BlinkMarker::setText(const QString& label) {
    // As wide as its text and centred on the marker's position, so its bounds are what is drawn.
    field->setFieldWidth(0);
    field->setText(label);
    const double width = std::ceil(field->naturalWidth()) + 2;
    field->setFieldWidth(width);
    field->setPos(-width / 2, 0);
}

QString BlinkMarker::text() const {
    return field->text();
}

bool BlinkMarker::textShown() const {
    return field->isVisible();
}

void BlinkMarker::frameChanged(int frameNumber) {
    field->setVisible(frameNumber <= kFrames / 2);
}

}  // namespace roulette
