#pragma once

#include "display/Clip.h"

#include <QPainterPath>
#include <QRectF>

namespace roulette {

// A container that clips what it holds to a fixed rectangle of its own coordinates, the way
// a mask at the stage origin does: the content may move inside while the visible area stays
// put. The container itself draws nothing and takes no touches.
class StageClipMask : public Clip {
public:
    explicit StageClipMask(const QRectF& area, QGraphicsItem* parent = nullptr);

    void setArea(const QRectF& area);
    // Clips to `outline` instead, in its own coordinates.
    void setArea(const QPainterPath& outline);
    [[nodiscard]] QRectF area() const { return clip.boundingRect(); }

    QRectF boundingRect() const override { return clip.boundingRect(); }
    QPainterPath shape() const override { return clip; }

private:
    QPainterPath clip;
};

}  // namespace roulette
