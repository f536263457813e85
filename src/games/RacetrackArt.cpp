#include "games/RacetrackArt.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/TextFormat.h"
#include "games/TableGeometry.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"

#include <QFont>
#include <QFontMetricsF>
#include <QtMath>

#include <cmath>
#include <optional>

namespace roulette {
namespace {

// The cells share the ring's length equally, and this count also bounds the walk through
// `kWheelOrder`, so the two have to agree.
constexpr int kNumbers = 37;
// Pieces into which each long edge of a cell is divided; on the round ends the edge is a chain of
// short straight lines.
constexpr int kSamples = 8;

// The centre line of the ring: a rectangle with rounded corners walked from the middle of its
// right side, upwards first (counter-clockwise on the stage). Its corners are tight so that the
// ring is long and its cells wide enough to touch.
struct Ring {
    QPointF centre;
    double straight;  // length of the top and bottom sides
    double rise;      // length of the left and right sides
    double radius;    // of the corners of the centre line
    double thickness;

    [[nodiscard]] double perimeter() const { return 2 * straight + 2 * rise + 2 * M_PI * radius; }
    [[nodiscard]] double step() const { return perimeter() / kNumbers; }

    // Point on the centre line and the outward unit normal at arc length s.
    void at(double s, QPointF& point, QPointF& normal) const {
        const double p = perimeter();
        s = std::fmod(std::fmod(s, p) + p, p);
        const double quarter = M_PI * radius / 2;
        const double right = centre.x() + straight / 2;
        const double left = centre.x() - straight / 2;
        const double top = centre.y() - rise / 2;
        const double bottom = centre.y() + rise / 2;
        auto arc = [&](QPointF c, double angle) {
            normal = QPointF(std::cos(angle), -std::sin(angle));
            point = c + normal * radius;
        };
        auto side = [&](QPointF from, QPointF direction, QPointF outward, double along) {
            normal = outward;
            point = from + direction * along;
        };
        if (s < rise / 2)
            return side({right + radius, centre.y()}, {0, -1}, {1, 0}, s);
        if ((s -= rise / 2) < quarter)
            return arc({right, top}, s / radius);
        if ((s -= quarter) < straight)
            return side({right, top - radius}, {-1, 0}, {0, -1}, s);
        if ((s -= straight) < quarter)
            return arc({left, top}, M_PI / 2 + s / radius);
        if ((s -= quarter) < rise)
            return side({left - radius, top}, {0, 1}, {-1, 0}, s);
        if ((s -= rise) < quarter)
            return arc({left, bottom}, M_PI + s / radius);
        if ((s -= quarter) < straight)
            return side({left, bottom + radius}, {1, 0}, {0, 1}, s);
        if ((s -= straight) < quarter)
            return arc({right, bottom}, 3 * M_PI / 2 + s / radius);
        s -= quarter;
        side({right + radius, bottom}, {0, -1}, {1, 0}, s);
    }

    // The cell of the number at wheel position i.
    [[nodiscard]] QPainterPath cell(int position) const {
        // The cell reaches half a step to both sides of its position, so position 0 straddles the
        // middle of the right end and neighbouring cells share their end points.
        const double from = (position - 0.5) * step();
        QPolygonF polygon;
        QPointF point;
        QPointF normal;
        for (int k = 0; k <= kSamples; ++k) {
            at(from + step() * k / kSamples, point, normal);
            polygon << point + normal * (thickness / 2);
        }
        // The inner edge is walked backwards, so the polygon goes round the cell instead of
        // crossing itself.
        for (int k = kSamples; k >= 0; --k) {
            at(from + step() * k / kSamples, point, normal);
            polygon << point - normal * (thickness / 2);
        }
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        return path;
    }

    // The place of the dot that marks a covered number: between the middle of its cell and the
    // cell's outer edge, clear of its digits.
    [[nodiscard]] QPointF markPlace(int position) const {
        QPointF point;
        QPointF normal;
        at(position * step(), point, normal);
        return point + normal * (thickness * 0.36);
    }

    // The middle of the cell of the number at wheel position i, on the centre line.
    [[nodiscard]] QPointF middle(int position) const {
        QPointF point;
        QPointF normal;
        at(position * step(), point, normal);
        return point;
    }
};

// The wheel position of the number whose area is k; nothing for a sector or outside 0 to 39.
std::optional<int> positionOf(int k) {
    // Both lookups can come back empty, and the callers take an empty position to mean that the
    // area is no number.
    const auto number = BetSpotCatalogue::numberOfStraight(k);
    return number ? BetSpotCatalogue::wheelPosition(*number) : std::nullopt;
}

// The ring as thick as its cells are long, both as large as the area allows, and never thicker
// than a third of the area's height, so that the sectors inside keep their room. The corners of
// the centre line turn on half the thickness.
Ring ringOf(const QRectF& oval) {
    constexpr double kCornerShare = 0.5;
    // perimeter = 2 (w - t - 2 r) + 2 (h - t - 2 r) + 2 pi r with r = kCornerShare t, and t = perimeter / 37
    const double shrink = 4 + 8 * kCornerShare - 2 * M_PI * kCornerShare;
    const double thickness = std::min(2 * (oval.width() + oval.height()) / (kNumbers + shrink), oval.height() / 3);
    const double radius = kCornerShare * thickness;
    return {oval.center(), oval.width() - thickness - 2 * radius, oval.height() - thickness - 2 * radius, radius,
            thickness};
}

QPainterPath innerOval(const QRectF& oval) {
    const Ring ring = ringOf(oval);
    const double inset = ring.thickness;
    QPainterPath path;
    path.addRect(oval.adjusted(inset, inset, -inset, -inset));
    return path;
}

// The inner oval cut in three across its length: tiers on the left, orphelins in the middle,
// voisins du zéro on the right (where 0 lies).
QPainterPath sector(const QRectF& oval, int part) {
    // `part` is 0 to 2, since the cut after it is read too. The middle piece takes a third of the
    // straight length and the outer two the rest with the round ends: sides of 270 around x = 185
    // are cut at 140 and 230. The outer cuts and the slice's height go 1 beyond the box, so the
    // slice trims nothing but the inner cuts.
    const QPainterPath inner = innerOval(oval);
    const QRectF box = inner.boundingRect();
    const Ring ring = ringOf(oval);
    const double third = ring.straight / 3;
    const double cuts[] = {box.left() - 1, ring.centre.x() - third / 2, ring.centre.x() + third / 2, box.right() + 1};
    QPainterPath slice;
    slice.addRect(QRectF(cuts[part], box.top() - 1, cuts[part + 1] - cuts[part], box.height() + 2));
    return inner.intersected(slice);
}

// `addText` takes the left end of the baseline, so the start moves left by half the text's width
// and down by half the height of a capital, which centres the digits on the point.
QPainterPath textPath(const QString& text, const QFont& font, QPointF centre) {
    const QFontMetricsF metrics(font);
    QPainterPath path;
    path.addText(centre.x() - metrics.horizontalAdvance(text) / 2, centre.y() + metrics.capHeight() / 2, font, text);
    return path;
}

}  // namespace

RacetrackArt::RacetrackArt(const QRectF& area, QGraphicsItem* parent) : Clip(parent), oval(area) {
    const Ring ring = ringOf(oval);
    auto* bg = addChild(QStringLiteral("bg"), new ShapeClip());
    QPainterPath panel;
    const double margin = TableGeometry::kRacetrackMargin;
    panel.addRoundedRect(oval.adjusted(-margin, -margin, margin, margin), 14, 14);
    bg->addPath(panel, QBrush(QColor(0x06, 0x3d, 0x1f, 0xf0)), QPen(QColor(0xd4, 0xaf, 0x37), 2));
    QFont font(kTypeface);
    font.setBold(true);
    font.setPixelSize(static_cast<int>(std::min(ring.thickness * 0.36, ring.step() * 0.42)));
    QPainterPath digits;
    for (int i = 0; i < kNumbers; ++i) {
        const int number = BetSpotCatalogue::kWheelOrder[i];
        const QColor colour = number == 0                       ? QColor(0x0b, 0x8a, 0x3e)
                              : BetSpotCatalogue::isRed(number) ? QColor(0xc0, 0x26, 0x2d)
                                                                : QColor(0x1a, 0x1a, 0x1a);
        bg->addPath(ring.cell(i), QBrush(colour), QPen(QColor(0xf0, 0xe6, 0xc8), 1.2));
        digits.addPath(textPath(QString::number(number), font, ring.middle(i)));
    }
    for (int part = 0; part < 3; ++part)
        bg->addPath(sector(oval, part), QBrush(QColor(0x0b, 0x6b, 0x35)), QPen(QColor(0xf0, 0xe6, 0xc8), 1.2));
    bg->addPath(digits, QBrush(Qt::white));

    const QBrush lit(QColor(0xff, 0xf2, 0x9e, 0x90));
    const QPen litEdge(QColor(0xff, 0xe0, 0x40), 2);
    for (int k = 0; k < BetSpotHighlights::kRacetrackAreas; ++k) {
        auto* shape = addChild(QStringLiteral("nb%1").arg(k), new ShapeClip(areaPath(k), lit, litEdge));
        shape->setOpacity(0);
    }

    const double markRadius = std::min(ring.thickness, ring.step()) * 0.1;
    for (int i = 0; i < kNumbers; ++i) {
        QPainterPath dot;
        dot.addEllipse(ring.markPlace(i), markRadius, markRadius);
        auto* mark = addChild(QStringLiteral("mark%1").arg(BetSpotCatalogue::kWheelOrder[i]),
                              new ShapeClip(dot, QBrush(QColor(0xff, 0xd2, 0x3c)), QPen(QColor(0x3a, 0x2c, 0x0c), 1)));
        mark->setMouseEnabled(false);
        mark->setVisible(false);
    }

    TextFormat format;
    format.size = std::max(10.0, ring.thickness * 0.3);
    format.bold = true;
    format.color = 0xFFFFFF;
    format.align = TextAlign::Center;
    const int sectorArea[] = {BetSpotHighlights::kTiersArea, BetSpotHighlights::kOrphelinsArea,
                              BetSpotHighlights::kVoisinsArea};
    for (int n = 1; n <= 3; ++n) {
        const QRectF box = areaPath(sectorArea[n - 1]).boundingRect();
        auto* label = addChild(QStringLiteral("label%1").arg(n), new TextField(QString(), format));
        label->setFieldWidth(box.width());
        label->setPos(box.left(), box.center().y() - format.size * 0.7);
    }
}

// Finds the child by the name the constructor gave it, so both places must build the name alike;
// the same holds for `sectorLabel`.
ShapeClip* RacetrackArt::area(int k) const {
    return child<ShapeClip>(QStringLiteral("nb%1").arg(k));
}

TextField* RacetrackArt::sectorLabel(int n) const {
    return child<TextField>(QStringLiteral("label%1").arg(n));
}

// The sectors are told apart first because they have no wheel position. An index that is neither
// sector nor number gives an empty path.
QPainterPath RacetrackArt::areaPath(int k) const {
    if (k == BetSpotHighlights::kTiersArea)
        return sector(oval, 0);
    if (k == BetSpotHighlights::kOrphelinsArea)
        return sector(oval, 1);
    if (k == BetSpotHighlights::kVoisinsArea)
        return sector(oval, 2);
    const auto position = positionOf(k);
    return position ? ringOf(oval).cell(*position) : QPainterPath();
}

void RacetrackArt::markNumbers(const std::set<int>& numbers) {
    for (int number = 0; number < kNumbers; ++number) {
        if (Clip* mark = child<Clip>(QStringLiteral("mark%1").arg(number)))
            mark->setVisible(numbers.count(number) > 0);
    }
}

bool RacetrackArt::numberMarked(int number) const {
    const Clip* mark = child<Clip>(QStringLiteral("mark%1").arg(number));
    return mark != nullptr && mark->isVisibleTo(this);
}

QPointF RacetrackArt::areaCentre(int k) const {
    // A number is not answered by its box, since on the round ends the middle of a bent cell's box
    // is off the centre line. An index without an area ends at the empty path's box and gives (0,
    // 0).
    if (const auto position = positionOf(k))
        return ringOf(oval).middle(*position);
    return areaPath(k).boundingRect().center();
}

}  // namespace roulette
