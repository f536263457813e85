#include "display/ShapeClip.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace roulette {

namespace {

bool invisible(const QBrush& fill) {
    return fill.style() == Qt::NoBrush || (fill.style() == Qt::SolidPattern && fill.color().alpha() == 0);
}

bool invisible(const QPen& stroke) {
    return stroke.style() == Qt::NoPen || stroke.color().alpha() == 0;
}

// A plain rectangle of one colour, unrotated on the stage, fills faster than a picture of it
// copies, and takes no cache memory.
bool plainRectangle(const QPainterPath& path, const QBrush& fill, const QPen& stroke) {
    QPainterPath rect;
    rect.addRect(path.boundingRect());
    return fill.style() == Qt::SolidPattern && invisible(stroke) && path == rect;
}

}  // namespace

ShapeClip::ShapeClip(QGraphicsItem* parent) : Clip(parent) {
    updateDrawing();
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
        hitParts.push_back(path);
    }
    if (stroke.style() != Qt::NoPen) {
        QPainterPathStroker stroker;
        stroker.setWidth(std::max(1.0, stroke.widthF()));
        stroker.setCapStyle(stroke.capStyle());
        stroker.setJoinStyle(stroke.joinStyle());
        hitParts.push_back(stroker.createStroke(path));
    }
    outlineReady = false;
    drawsNothing = drawsNothing && invisible(fill) && invisible(stroke);
    onlyRectangles = onlyRectangles && (plainRectangle(path, fill, stroke) || (invisible(fill) && invisible(stroke)));
    updateDrawing();
    update();
}

void ShapeClip::updateDrawing() {
    // What draws nothing (a touch area) is skipped when frames are drawn; its touches stay.
    setFlag(ItemHasNoContents, drawsNothing);
    setCacheMode(drawsNothing || onlyRectangles ? NoCache : DeviceCoordinateCache);
}

void ShapeClip::clear() {
    prepareGeometryChange();
    parts.clear();
    area = QRectF();
    hitParts.clear();
    outline = QPainterPath();
    outlineReady = true;
    drawsNothing = true;
    onlyRectangles = true;
    updateDrawing();
    update();
}

QRectF ShapeClip::boundingRect() const {
    return area;
}

QPainterPath ShapeClip::shape() const {
    if (!outlineReady) {
        outline = QPainterPath();
        for (const QPainterPath& part : hitParts) {
            outline = outline.united(part);
        }
        outlineReady = true;
    }
    return outline;
}

bool ShapeClip::contains(const QPointF& point) const {
    const bool drawn = std::any_of(hitParts.begin(), hitParts.end(),
                                   [&point](const QPainterPath& part) { return part.contains(point); });
    // Under a clip, Qt's own rule is the bounding rectangle within the clip, whatever the
    // shape: only what is drawn and left visible takes the touch.
    return drawn && (!isClipped() || clipPath().contains(point));
}

void ShapeClip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Part& part : parts) {
        if (invisible(part.fill) && invisible(part.stroke)) {
            continue;
        }
        painter->setBrush(part.fill);
        painter->setPen(part.stroke);
        painter->drawPath(part.path);
    }
}

}  // namespace roulette
