/*
 * Keeps one path as both the bounds and the shape of an item, and has Qt cut its children to that
 * shape.
 */
#include "app/StageClipMask.h"

#include <QPainterPath>

namespace roulette {

StageClipMask::StageClipMask(const QRectF& area, QGraphicsItem* parent) : Clip(parent) {
    clip.addRect(area);
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    setMouseEnabled(false);
}

void StageClipMask::setArea(const QRectF& area) {
    QPainterPath outline;
    outline.addRect(area);
    setArea(outline);
}

void StageClipMask::setArea(const QPainterPath& outline) {
    // Qt needs this call before the bounds change, or its scene index goes stale.
    prepareGeometryChange();
    clip = outline;
    update();
}

}  // namespace roulette
