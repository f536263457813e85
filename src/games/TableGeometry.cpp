#include "games/TableGeometry.h"

#include "tables/BetSpotCatalogue.h"

#include <QPolygonF>

namespace roulette {
namespace {

constexpr double kLine = 0.3;   // width of a spot on a line between numbers, in grid units
constexpr double kAlong = 0.7;  // length of a split spot along its line

constexpr double kFrame1Left = 20;
constexpr double kFrame1Top = 602;
// The zoomed table keeps clear of the betting options docked at the stage's top right.
constexpr double kFrame2Left = 24;
constexpr double kFrame2Top = 64;
// The zoomed racetrack covers the rows from this one (grid y, where the second dozen starts)
// to the layout's end: no spot of the layout lies half under it.
constexpr double kRacetrackFirstRow = 4;

QRectF centred(double cx, double cy, double w, double h) {
    return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace

QRectF TableGeometry::unitRect(int index) {
    if (!BetSpotCatalogue::isSpot(index))
        return {};
    if (index == 2)
        return {0, -1, 3, 1};
    if (index >= 4 && index <= 39) {
        const int n = index - 3;
        return {static_cast<double>((n - 1) % 3), static_cast<double>((n - 1) / 3), 1, 1};
    }
    if (index >= 40 && index <= 42)
        return {static_cast<double>(index - 40), 12, 1, 1};
    if (index >= 43 && index <= 45)
        return {-1, 4.0 * (index - 43), 1, 4};
    if (index >= 46 && index <= 51)
        return {-2, 2.0 * (index - 46), 1, 2};
    if (index >= 52 && index <= 75) {
        const int r = (index - 52) / 2;
        const double line = (index - 52) % 2 == 0 ? 1 : 2;
        return centred(line, r + 0.5, kLine, kAlong);
    }
    if (index >= 76 && index <= 108) {
        const int j = index - 76;
        return centred(j % 3 + 0.5, j / 3 + 1, kAlong, kLine);
    }
    if (index >= 109 && index <= 130) {
        const int r = (index - 109) / 2;
        const double line = (index - 109) % 2 == 0 ? 1 : 2;
        return centred(line, r + 1, kLine, kLine);
    }
    if (index >= 131 && index <= 142)
        return centred(0, index - 131 + 0.5, kLine, kAlong);
    if (index >= 143 && index <= 153)
        return centred(0, index - 143 + 1, kLine, kLine);
    if (index >= 154 && index <= 156)
        return centred(index - 154 + 0.5, 0, kAlong, kLine);
    if (index == 157 || index == 158)
        return centred(index - 156, 0, kLine, kLine);
    if (index == 159)
        return centred(0, 0, kLine, kLine);
    // The second even-money spots in the order of the first ones: low, even, red, black, odd, high.
    static constexpr int kSecondOrder[] = {164, 160, 161, 162, 163, 165};
    for (int k = 0; k < 6; ++k) {
        if (kSecondOrder[k] == index)
            return {3, 2.0 * k, 1, 2};
    }
    return {};
}

QPointF TableGeometry::map(int frame, QPointF unit) {
    if (frame == 2)
        return {kFrame2Left + (unit.x() + 2) * kFrame2CellWidth, kFrame2Top + (unit.y() + 1) * kFrame2CellHeight};
    return {kFrame1Left + (unit.y() + 1) * kFrame1CellWidth, kFrame1Top + (4 - unit.x()) * kFrame1CellHeight};
}

QRectF TableGeometry::mapRect(int frame, const QRectF& unit) {
    return QRectF(map(frame, unit.topLeft()), map(frame, unit.bottomRight())).normalized();
}

QRectF TableGeometry::layoutRect(int frame) {
    return mapRect(frame, QRectF(-2, -1, 6, 14));
}

TableGeometry::Placement TableGeometry::placement(int frame, int index) {
    const QRectF unit = unitRect(index);
    Placement place;
    place.pos = map(frame, unit.center());
    if (frame == 2) {
        place.scaleX = unit.width() * kFrame2CellWidth;
        place.scaleY = unit.height() * kFrame2CellHeight;
    } else {
        // Turned a quarter left (grid x runs up the stage, grid y along it), then scaled on the
        // stage's axes: an item applies its rotation before its transform.
        place.scaleX = unit.height() * kFrame1CellWidth;
        place.scaleY = unit.width() * kFrame1CellHeight;
        place.rotation = -90;
    }
    return place;
}

QPainterPath TableGeometry::zeroHead(int frame) {
    const QPolygonF unit({{0, 0}, {0, -0.55}, {1.5, -1}, {3, -0.55}, {3, 0}});
    QPolygonF mapped;
    for (const QPointF& p : unit)
        mapped << map(frame, p);
    QPainterPath path;
    path.addPolygon(mapped);
    path.closeSubpath();
    return path;
}

QRectF TableGeometry::racetrackRect(int frame) {
    // The panel's edge lies on the layout's lines: it covers whole rows, none half.
    const QRectF covered =
        frame == 2 ? mapRect(2, QRectF(-2, kRacetrackFirstRow, 6, 13 - kRacetrackFirstRow)) : layoutRect(1);
    return covered.adjusted(kRacetrackMargin, kRacetrackMargin, -kRacetrackMargin, -kRacetrackMargin);
}

double TableGeometry::stackChipDiameter(int frame) {
    return frame == 2 ? 40 : 26;
}

}  // namespace roulette
