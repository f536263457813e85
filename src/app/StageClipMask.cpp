/*
 * Uses one rectangle as bounds and shape; Qt clips the children to the shape.
 */
#include "app/StageClipMask.h"

#include <QPainterPath>

namespace roulette {

StageClipMask::StageClipMask(const QRectF& area, QGraphicsItem* parent) : Clip(parent), rect(area) {
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    setMouseEnabled(false);
}

void StageClipMask::setArea(const QRectF& area) {
    // Qt must hear of new bounds before they change, or its scene index goes stale.
    prepareGeometryChange();
    rect = area;
}

QPainterPath StageClipMask::shape() const {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

}  // namespace roulette
