#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <array>
#include <functional>

namespace roulette {

class BetSpots;
class StageClipMask;

// The zoomed table on a stage too narrow for its whole layout at a size a finger can use: the
// layout in two overlapping pages, the numbers 0 to 24 with the first and second dozens and the
// even chances beside them, and 13 to 36 with the second and third dozens, their even chances
// and the columns, each as large as its room allows and clipped to it; or the whole table small.
// Every cell lies whole on at least one page and the pages' edges
// run on lines of the layout; the second even-money spots on the right edge are on none, since
// their twins on the left edge are on both.
class ZoomedTablePages {
public:
    static constexpr int kPages = 2;
    static constexpr int kWhole = -1;

    ZoomedTablePages(BetSpots& table, StageClipMask& mask);
    ZoomedTablePages(const ZoomedTablePages&) = delete;
    ZoomedTablePages& operator=(const ZoomedTablePages&) = delete;

    // The room of a page on the stage, and the table's transform for the whole of it.
    void setRoom(const QRectF& room, const QTransform& whole);
    // What the mask keeps in view beside a page (the table's own controls), on the stage.
    void keepInView(const QPainterPath& kept);

    void showPage(int page);
    void showWhole();
    // The page shown last, after the whole table.
    void showLastPage() { showPage(last); }
    // The page shown, or kWhole.
    [[nodiscard]] int page() const { return shown; }
    // The page that holds the spot whole: the one shown when it does, else the first that does;
    // kWhole for a spot on no page.
    [[nodiscard]] int pageOf(int spotIndex) const;
    // The page of a point of the layout in its grid units: the upper half (0 to 18) on the first.
    [[nodiscard]] static int pageAt(double gridRow);
    // The page's part of the layout on the stage.
    [[nodiscard]] QRectF pageArea(int page) const;
    // The part of a page's area left of its numbers, where its outside bets lie, on the stage.
    [[nodiscard]] QRectF outsideArea(int page) const;
    // The table's transform for a page.
    [[nodiscard]] QTransform pageTransform(int page) const;

    // Runs after every change of what is shown.
    std::function<void()> onChange;

private:
    void apply(const QTransform& transform, const QPainterPath& area);

    BetSpots& table;
    StageClipMask& mask;
    QRectF room;
    QTransform whole;
    QPainterPath kept;
    QPainterPath clip;  // the page's or the whole stage, without what is kept beside it
    int shown = kWhole;
    int last = 0;
};

}  // namespace roulette
