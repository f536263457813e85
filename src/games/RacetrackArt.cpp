#include "games/RacetrackArt.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/TextFormat.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"

#include <QFont>
#include <QFontMetricsF>
#include <QtMath>

#include <cmath>
#include <optional>

namespace roulette {
namespace {

constexpr int kNumbers = 37;
constexpr int kSamples = 8;

// The centre line of the ring: a stadium walked from the middle of its right end, upwards
// first (counter-clockwise on the stage).
struct Ring {
    QPointF centre;
    double straight;  // length of the top and bottom sides
    double radius;    // of the centre line
    double thickness;

    [[nodiscard]] double perimeter() const { return 2 * straight + 2 * M_PI * radius; }
    [[nodiscard]] double step() const { return perimeter() / kNumbers; }

    // Point on the centre line and the outward unit normal at arc length s.
    void at(double s, QPointF& point, QPointF& normal) const {
        const double p = perimeter();
        s = std::fmod(std::fmod(s, p) + p, p);
        const double quarter = M_PI * radius / 2;
        const QPointF right(centre.x() + straight / 2, centre.y());
        const QPointF left(centre.x() - straight / 2, centre.y());
        auto arc = [&](QPointF c, double angle) {
            normal = QPointF(std::cos(angle), -std::sin(angle));
            point = c + normal * radius;
        };
        if (s < quarter) {
            arc(right, s / radius);
        } else if ((s -= quarter) < straight) {
            normal = QPointF(0, -1);
            point = QPointF(right.x() - s, centre.y() - radius);
        } else if ((s -= straight) < 2 * quarter) {
            arc(left, M_PI / 2 + s / radius);
        } else if ((s -= 2 * quarter) < straight) {
            normal = QPointF(0, 1);
            point = QPointF(left.x() + s, centre.y() + radius);
        } else {
            s -= straight;
            arc(right, 3 * M_PI / 2 + s / radius);
        }
    }

    // The cell of the number at wheel position i.
    [[nodiscard]] QPainterPath cell(int position) const {
        const double from = (position - 0.5) * step();
        QPolygonF polygon;
        QPointF point;
        QPointF normal;
        for (int k = 0; k <= kSamples; ++k) {
            at(from + step() * k / kSamples, point, normal);
            polygon << point + normal * (thickness / 2);
        }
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
        return point + normal * (thickness * 0.32);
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
    const auto number = BetSpotCatalogue::numberOfStraight(k);
    return number ? BetSpotCatalogue::wheelPosition(*number) : std::nullopt;
}

Ring ringOf(const QRectF& oval) {
    const double outer = oval.height() / 2;
    const double thickness = oval.height() * 0.27;
    return {oval.center(), oval.width() - 2 * outer, outer - thickness / 2, thickness};
}

QPainterPath innerOval(const QRectF& oval) {
    const Ring ring = ringOf(oval);
    const double r = ring.radius - ring.thickness / 2;
    QPainterPath path;
    path.addRoundedRect(
        QRectF(ring.centre.x() - ring.straight / 2 - r, ring.centre.y() - r, ring.straight + 2 * r, 2 * r), r, r);
    return path;
}

// The inner oval cut in three across its length: tiers on the left, orphelins in the middle,
// voisins du zéro on the right (where 0 lies).
QPainterPath sector(const QRectF& oval, int part) {
    const QPainterPath inner = innerOval(oval);
    const QRectF box = inner.boundingRect();
    const Ring ring = ringOf(oval);
    const double third = ring.straight / 3;
    const double cuts[] = {box.left() - 1, ring.centre.x() - third / 2, ring.centre.x() + third / 2, box.right() + 1};
    QPainterPath slice;
    slice.addRect(QRectF(cuts[part], box.top() - 1, cuts[part + 1] - cuts[part], box.height() + 2));
    return inner.intersected(slice);
}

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
    panel.addRoundedRect(oval.adjusted(-8, -8, 8, 8), 14, 14);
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

    const double markRadius = std::min(ring.thickness, ring.step()) * 0.17;
    for (int i = 0; i < kNumbers; ++i) {
        QPainterPath dot;
        dot.addEllipse(ring.markPlace(i), markRadius, markRadius);
        auto* mark = addChild(QStringLiteral("mark%1").arg(BetSpotCatalogue::kWheelOrder[i]),
                              new ShapeClip(dot, QBrush(QColor(0xff, 0xd2, 0x3c)), QPen(QColor(0x3a, 0x2c, 0x0c), 1)));
        mark->setMouseEnabled(false);
        mark->setVisible(false);
    }

    TextFormat format;
    format.size = std::max(10.0, ring.thickness * 0.2);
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

ShapeClip* RacetrackArt::area(int k) const {
    return child<ShapeClip>(QStringLiteral("nb%1").arg(k));
}

TextField* RacetrackArt::sectorLabel(int n) const {
    return child<TextField>(QStringLiteral("label%1").arg(n));
}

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
    if (const auto position = positionOf(k))
        return ringOf(oval).middle(*position);
    return areaPath(k).boundingRect().center();
}

}  // namespace roulette
