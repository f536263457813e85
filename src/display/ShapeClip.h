#pragma once

#include "display/Clip.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>

#include <vector>

namespace roulette {

// A clip that draws vector art: a list of painter paths, each filled and outlined, painted
// in the order they were added. The art is static, so it is drawn once into a device cache
// and repainted only when it changes; art of plain rectangles is filled directly instead, and
// art that draws nothing (a fully transparent touch area) is not drawn at all. The clip takes touches where it draws:
// on the filled area of its filled paths and on the strokes of its outlined ones. Adding a path is cheap: the touch
// outlines are kept part by part and tested one by one; the united outline that shape() returns (for masks and
// clipping) is built only when first asked for.
class ShapeClip : public Clip {
public:
    explicit ShapeClip(QGraphicsItem* parent = nullptr);
    ShapeClip(const QPainterPath& path, const QBrush& fill, const QPen& stroke = QPen(Qt::NoPen),
              QGraphicsItem* parent = nullptr);

    void addPath(const QPainterPath& path, const QBrush& fill, const QPen& stroke = QPen(Qt::NoPen));
    // Removes every path.
    void clear();
    [[nodiscard]] int pathCount() const { return static_cast<int>(parts.size()); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // Same answer as the united outline: on a filled area or a stroke; under a clipping
    // ancestor, only where the clip leaves it visible.
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Part {
        QPainterPath path;
        QBrush fill;
        QPen stroke;
    };
    std::vector<Part> parts;
    QRectF area;
    std::vector<QPainterPath> hitParts;  // what takes touches: filled paths and stroke outlines
    mutable QPainterPath outline;        // hitParts united, built on demand
    mutable bool outlineReady = true;
    bool drawsNothing = true;
    bool onlyRectangles = true;

    void updateDrawing();
};

}  // namespace roulette
