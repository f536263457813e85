#pragma once

#include "display/Clip.h"

#include <QPainterPath>

#include <set>

namespace roulette {

class ShapeClip;
class TextField;

// The racetrack panel `neighbourBetsMC`: a ring of the 37 numbers in wheel order with the
// three sectors inside. Its 40 touch areas are named "nb" + k: area 2 is 0, areas
// 4 to 39 the numbers 1 to 36, areas 0, 1 and 3 the tiers, orphelins and voisins du zéro
// sectors. Each area is a highlight drawn over the ring; the table sets its opacity. The
// sector labels are "label1" (tiers), "label2" (orphelins) and "label3" (voisins). A gold dot
// "mark" + number in a number's cell says that a stake on the table covers that number: the
// racetrack lies over the chips of the table.
class RacetrackArt : public Clip {
public:
    explicit RacetrackArt(const QRectF& area, QGraphicsItem* parent = nullptr);

    [[nodiscard]] ShapeClip* area(int k) const;
    [[nodiscard]] TextField* sectorLabel(int n) const;
    // The outline of area k in the panel's coordinates.
    [[nodiscard]] QPainterPath areaPath(int k) const;
    // The middle of area k in the panel's coordinates, inside its outline: for a number, the
    // point of the ring's centre line halfway along its cell, where its digits stand; for a
    // sector, the middle of its box, where its label stands.
    [[nodiscard]] QPointF areaCentre(int k) const;
    // Shows the dot of every number in `numbers` and hides the others'.
    void markNumbers(const std::set<int>& numbers);
    [[nodiscard]] bool numberMarked(int number) const;

private:
    QRectF oval;
};

}  // namespace roulette
