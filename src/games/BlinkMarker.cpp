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
    auto* field = new TextField(label, format);
    // As wide as its text and centred on the marker's position, so its bounds are what is drawn.
    const double width = std::ceil(field->naturalWidth()) + 2;
    field->setFieldWidth(width);
    field->setPos(-width / 2, 0);
    text = addChild(QStringLiteral("text"), field);
    setTotalFrames(kFrames);
    setMouseEnabled(false);
    setMouseChildren(false);
}

bool BlinkMarker::textShown() const {
    return text->isVisible();
}

void BlinkMarker::frameChanged(int frameNumber) {
    text->setVisible(frameNumber <= kFrames / 2);
}

}  // namespace roulette
