#include "app/ZoomedTablePages.h"

#include "app/StageClipMask.h"
#include "games/BetSpots.h"
#include "games/TableGeometry.h"
#include "utilities/GlobalConfig.h"

#include <algorithm>

namespace roulette {
namespace {

// The pages in the layout's grid units (TableGeometry): the columns from the even chances to
// the last numbers, and the rows from the zero head to the end of the second dozen, or from the
// start of the second dozen to the columns.
constexpr std::array<QRectF, ZoomedTablePages::kPages> kPageUnits = {QRectF(-2, -1, 5, 9), QRectF(-2, 4, 5, 9)};
// The rim kept round a page, so that its outer lines show whole, in table units.
constexpr double kRim = 2;
// The grid row at which the second page takes over from the first: where 19 starts.
constexpr double kSecondPageFrom = 6;

QRectF pagePart(int page) {
    return TableGeometry::mapRect(2, kPageUnits.at(static_cast<std::size_t>(page))).adjusted(-kRim, -kRim, kRim, kRim);
}

}  // namespace

ZoomedTablePages::ZoomedTablePages(BetSpots& zoomed, StageClipMask& stageMask) : table(zoomed), mask(stageMask) {}

void ZoomedTablePages::setRoom(const QRectF& area, const QTransform& wholeTable) {
    room = area;
    whole = wholeTable;
}

void ZoomedTablePages::keepInView(const QPainterPath& area) {
    kept = area;
    mask.setArea(shown == kWhole ? clip : clip.united(kept));
}

QTransform ZoomedTablePages::pageTransform(int page) const {
    const QRectF part = pagePart(page);
    const double scale = std::min(room.width() / part.width(), room.height() / part.height());
    const QPointF offset = room.topLeft() - part.topLeft() * scale;
    return {scale, 0, 0, scale, offset.x(), offset.y()};
}

QRectF ZoomedTablePages::pageArea(int page) const {
    return pageTransform(page).mapRect(pagePart(page));
}

QRectF ZoomedTablePages::outsideArea(int page) const {
    QRectF part = pagePart(page);
    part.setRight(TableGeometry::mapRect(2, QRectF(0, 0, 1, 1)).left());
    return pageTransform(page).mapRect(part);
}

void ZoomedTablePages::showPage(int page) {
    shown = std::clamp(page, 0, kPages - 1);
    last = shown;
    QPainterPath area;
    area.addRect(pageArea(shown));
    apply(pageTransform(shown), area);
}

void ZoomedTablePages::showWhole() {
    shown = kWhole;
    QPainterPath area;
    area.addRect(QRectF(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT));
    apply(whole, area);
}

void ZoomedTablePages::apply(const QTransform& transform, const QPainterPath& area) {
    table.setTransform(transform);
    clip = area;
    // The controls find their places on the new transform and say what stays in view.
    if (onChange) {
        onChange();
    }
    keepInView(kept);
}

int ZoomedTablePages::pageOf(int spotIndex) const {
    const QRectF unit = TableGeometry::unitRect(spotIndex);
    if (unit.isEmpty()) {
        return kWhole;
    }
    const auto holds = [&unit](int page) { return kPageUnits.at(static_cast<std::size_t>(page)).contains(unit); };
    if (shown != kWhole && holds(shown)) {
        return shown;
    }
    for (int page = 0; page < kPages; ++page) {
        if (holds(page)) {
            return page;
        }
    }
    return kWhole;
}

int ZoomedTablePages::pageAt(double gridRow) {
    return gridRow < kSecondPageFrom ? 0 : 1;
}

}  // namespace roulette
