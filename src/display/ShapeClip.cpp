#include "display/ShapeClip.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace roulette {

ShapeClip::ShapeClip(QGraphicsItem* parent) : Clip(parent) {
    setCacheMode(DeviceCoordinateCache);
}

ShapeClip::ShapeClip(const QPainterPath& path, const QBrush& fill, const QPen& stroke, QGraphicsItem* parent)
    : ShapeClip(parent) {
    addPath(path, fill, stroke);
}

void ShapeClip::addPath(const QPainterPath& path, const QBrush& fill, const QPen& stroke) {
    prepareGeometryChange();
    parts.push_back({path, fill, stroke});
    const double margin = stroke.style() == Qt::NoPen ? 0.0 : stroke.widthF() / 2.0 + 0.5;
    area |= path.boundingRect().adjusted(-margin, -margin, margin, margin);
    // Touches land on what is drawn: the filled area and the outline's stroke.
    if (fill.style() != Qt::NoBrush) {
        outline = outline.united(path);
    }
    if (stroke.style() != Qt::NoPen) {
        QPainterPathStroker stroker;
        stroker.setWidth(std::max(1.0, stroke.widthF()));
        stroker.setCapStyle(stroke.capStyle());
        stroker.setJoinStyle(stroke.joinStyle());
        outline = outline.united(stroker.createStroke(path));
    }
    update();
}

void ShapeClip::clear() {
    prepareGeometryChange();
    parts.clear();
    area = QRectF();
    outline = QPainterPath();
    update();
}

QRectF ShapeClip::boundingRect() const {
    return area;
}

QPainterPath ShapeClip::shape() const {
    return outline;
}

void ShapeClip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Part& part : parts) {
        painter->setBrush(part.fill);
        painter->setPen(part.stroke);
        painter->drawPath(part.path);
    }
}

}  // namespace roulette
