#pragma once

#include "display/Clip.h"

namespace roulette {

struct Platform;
class TextField;

// The table limits panel: the table's name and its minimum and maximum total bet on a
// plate (`bg`, `titleLbl`, `minLbl`, `maxLbl`, `min`, `max`). The whole panel is one button
// whose children take no touches; a tap runs `showAllLimits`, which builds the list
// `limitsPopupMC` of the thirteen bet types (TableLimitRows) at the first tap and shows or
// hides it at every later tap. The list is an opaque plate to the left of the plate, level
// with its top, moved as little as it takes to lie wholly in its room (the stage, or the part
// of it `setListRoom` gives, with a margin of kStageMargin) where the panel's place and scale
// would put part of it outside. The list keeps the values read when it was built.
class TableLimits : public Clip {
public:
    static constexpr double kWidth = 150;
    static constexpr double kHeight = 58;
    static constexpr double kRowStep = 20;
    static constexpr double kListWidth = 312;
    static constexpr double kStageMargin = 4;
    // Every text's size, in the panel's own units: at least what reads on a phone at scale 1.
    static constexpr double kTextSize = 12;
    static constexpr double kTitleSize = 11;

    explicit TableLimits(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void showAllLimits();
    // The part of the stage the list may cover, in the panel's parent's units: the panels
    // stacked above this one lie outside it. An empty area is the whole stage.
    void setListRoom(const QRectF& area);

    [[nodiscard]] bool popupShown() const { return built; }
    [[nodiscard]] Clip* limitsPopup() const { return popup; }

private:
    void buildList();
    void placeList();

    Clip* popup = nullptr;
    QRectF listRoom;
    bool built = false;
};

}  // namespace roulette
