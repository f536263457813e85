/*
 * Draws a chip from paths built once in the constructor, in one of two ways chosen by the cache
 * mode. At full opacity the parts are painted straight into Qt's device cache; when the chip's own
 * opacity drops below 1, `itemChange` turns that cache off and `paint` blends a separate picture
 * of each part. `setLabel` and `colour` mark those pictures as outdated and ask for a repaint, and
 * so must any other change to what a part looks like.
 */
#include "games/ChipGraphic.h"

#include "display/ColorMatrixFilter.h"
#include "display/TextField.h"
#include "utilities/Utils.h"

#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include <cmath>

namespace roulette {
namespace {

// The disc's own colours; the value's matrix turns them into the colours of its band.
const QColor kBaseColour(0xc8, 0x2a, 0x2a);
const QColor kBaseEdge(0x30, 0x10, 0x10);
const QColor kInnerColour(0xf6, 0xf2, 0xe6);
const QColor kInnerEdge(0x60, 0x60, 0x60);
constexpr double kDiscPen = 1;
constexpr double kInnerPen = 0.8;
// The parts in the order they are drawn.
constexpr std::array kParts = {ChipGraphic::Part::Disc, ChipGraphic::Part::Marks, ChipGraphic::Part::Inner,
                               ChipGraphic::Part::Label};

}  // namespace

ChipGraphic::ChipGraphic(double diameter, double labelSize, QGraphicsItem* parent)
    : Clip(parent), size(diameter), labelPixels(labelSize), discFill(kBaseColour), discEdge(kBaseEdge) {
    const double r = diameter / 2;
    disc.addEllipse(QPointF(0, 0), r, r);
    QPainterPathStroker stroker;
    stroker.setWidth(kDiscPen);
    discOutline = stroker.createStroke(disc);
    for (int i = 0; i < 6; ++i) {
        // Six marks, 60 degrees apart. For a diameter of 40 their centres lie 16.4 from the middle
        // with a radius of 2.6, so they span 13.8 to 19.0, between the inner disc (12.4) and the
        // rim (20).
        const double angle = qDegreesToRadians(60.0 * i);
        const QPointF c(std::cos(angle) * r * 0.82, std::sin(angle) * r * 0.82);
        marks.addEllipse(c, r * 0.13, r * 0.13);
    }
    inner.addEllipse(QPointF(0, 0), r * 0.62, r * 0.62);

    setMouseChildren(false);
    setCacheMode(DeviceCoordinateCache);
}

// Defined here, where `TextField` is complete, because the header only declares it and the
// `unique_ptr` has to delete it.
ChipGraphic::~ChipGraphic() = default;

void ChipGraphic::setLabel(const QString& label) {
    if (label == this->label()) {
        return;
    }
    // The label's box is part of `boundingRect`, so Qt has to be told before it changes, or the
    // scene would keep working with the old bounds.
    prepareGeometryChange();
    if (text == nullptr) {
        // Laid out once with its first label: a chip is made for a tap, and labelled at once.
        TextFormat format;
        format.size = labelPixels;
        format.bold = true;
        format.color = 0x000000;
        format.align = TextAlign::Center;
        text = std::make_unique<TextField>(label, format, size);
    } else {
        text->setText(label);
    }
    // The field is as wide as the chip, so half of each dimension centres it on the origin.
    text->setPos(-size / 2, -text->textHeight() / 2);
    fadedParts.ready = false;
    update();
}

QString ChipGraphic::label() const {
    return text != nullptr ? text->text() : QString();
}

void ChipGraphic::colour(double value) {
    colouredFor = value;
    // The matrix is applied to the base colours, not the current ones, so repeated calls do not
    // build up. The value is stored even when the colours come out the same and no repaint
    // follows.
    const ColorMatrix matrix = Utils::adjustFilter(value);
    const QColor fill = ColorMatrixFilter::map(matrix, kBaseColour);
    const QColor edge = ColorMatrixFilter::map(matrix, kBaseEdge);
    if (fill != discFill || edge != discEdge) {
        discFill = fill;
        discEdge = edge;
        fadedParts.ready = false;
        update();
    }
}

QVariant ChipGraphic::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemOpacityHasChanged) {
        // A cached picture is faded as a whole; faded parts are drawn one over another.
        setCacheMode(opacity() < 1 ? NoCache : DeviceCoordinateCache);
    }
    return Clip::itemChange(change, value);
}

QRectF ChipGraphic::labelRect() const {
    if (text == nullptr) {
        return {};
    }
    const QGraphicsTextItem& item = text->textItem();
    // The text item sits inside the field, so both offsets are needed to bring its box into the
    // chip's coordinates; `drawPart` translates by the same sum.
    return item.boundingRect().translated(text->pos() + item.pos());
}

QRectF ChipGraphic::boundingRect() const {
    // Half the pen lies outside the path, and another half unit leaves room for antialiased edges:
    // 1 in all for the disc.
    const double margin = kDiscPen / 2 + 0.5;
    return disc.boundingRect().adjusted(-margin, -margin, margin, margin) | labelRect();
}

QPainterPath ChipGraphic::shape() const {
    // The stroke reaches half a pen width beyond the disc, so the union covers the outline as
    // well; `contains` gives the same answer without building a united path.
    return disc.united(discOutline);
}

bool ChipGraphic::contains(const QPointF& point) const {
    return disc.contains(point) || discOutline.contains(point);
}

QRectF ChipGraphic::partRect(Part part) const {
    switch (part) {
        case Part::Disc: {
            const double margin = kDiscPen / 2 + 0.5;
            return disc.boundingRect().adjusted(-margin, -margin, margin, margin);
        }
        case Part::Marks:
            return marks.boundingRect();
        case Part::Inner: {
            const double margin = kInnerPen / 2 + 0.5;
            return inner.boundingRect().adjusted(-margin, -margin, margin, margin);
        }
        case Part::Label:
            break;
    }
    return labelRect();
}

void ChipGraphic::drawPart(QPainter& painter, Part part) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (part) {
        case Part::Disc:
            painter.setBrush(discFill);
            painter.setPen(QPen(discEdge, kDiscPen));
            painter.drawPath(disc);
            break;
        case Part::Marks:
            painter.setBrush(Qt::white);
            painter.setPen(Qt::NoPen);
            painter.drawPath(marks);
            break;
        case Part::Inner:
            painter.setBrush(kInnerColour);
            painter.setPen(QPen(kInnerEdge, kInnerPen));
            painter.drawPath(inner);
            break;
        case Part::Label: {
            if (text == nullptr) {
                break;
            }
            QGraphicsTextItem& item = text->textItem();
            QStyleOptionGraphicsItem option;
            // The text item is painted by hand, outside the scene's own drawing, so the whole
            // label is marked as exposed here.
            option.exposedRect = item.boundingRect();
            painter.translate(text->pos() + item.pos());
            item.paint(&painter, &option, nullptr);
            break;
        }
    }
    painter.restore();
}

void ChipGraphic::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (cacheMode() != NoCache) {
        for (Part part : kParts) {
            drawPart(*painter, part);
        }
        return;
    }
    // Faded: each part from its own picture at window resolution, kept while the chip and its
    // scale stay the same, faded on its own. The disc takes the square of the chip's opacity:
    // the look of a recoloured layer, whose picture is faded before it is recoloured and again
    // as it is drawn.
    const QTransform world = painter->worldTransform();
    const QPointF whole(std::floor(world.dx()), std::floor(world.dy()));
    // Only the fraction of a pixel stays in the transform: an offset of 100.25 is split into 100
    // and 0.25. A chip moved by whole pixels therefore reuses its pictures, while a new scale or
    // fraction redraws them.
    const QTransform placed = world * QTransform::fromTranslate(-whole.x(), -whole.y());
    if (!fadedParts.ready || fadedParts.under != placed) {
        for (std::size_t i = 0; i < kParts.size(); ++i) {
            const QRect area = placed.mapRect(partRect(kParts[i])).toAlignedRect();
            QImage& image = fadedParts.images[i];
            // Without a label its rectangle is empty; at least one pixel keeps the image valid for
            // a painter.
            image = QImage(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter picture(&image);
            picture.setRenderHints(painter->renderHints());
            // Moves the area's corner to the image's corner, as a chip centred on its origin also
            // reaches into negative coordinates. The corner is kept in `origins` to undo this when
            // drawing.
            picture.setTransform(placed * QTransform::fromTranslate(-area.x(), -area.y()));
            drawPart(picture, kParts[i]);
            fadedParts.origins[i] = area.topLeft();
        }
        fadedParts.under = placed;
        fadedParts.ready = true;
    }
    const double opacity = painter->opacity();
    painter->save();
    // The pictures are already in device pixels, so the world transform must not be applied a
    // second time.
    painter->setWorldTransform(QTransform());
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        // At an opacity of 0.5 the disc is drawn at 0.25 and the other parts at 0.5.
        painter->setOpacity(kParts[i] == Part::Disc ? opacity * opacity : opacity);
        painter->drawImage(QPointF(fadedParts.origins[i]) + whole, fadedParts.images[i]);
    }
    painter->restore();
}

}  // namespace roulette
