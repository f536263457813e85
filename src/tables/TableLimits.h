#pragma once

#include "display/Clip.h"

namespace roulette {

struct Platform;
class TextField;

// The table limits panel: the table's name and its minimum and maximum total bet on a
// plate (`bg`, `titleLbl`, `minLbl`, `maxLbl`, `min`, `max`). The whole panel is one button
// whose children take no touches; a tap runs `showAllLimits`, which builds the list
// `limitsPopupMC` of the thirteen bet types (TableLimitRows) at the first tap, to the left of
// the plate, and shows or hides it at every later tap. The list keeps the values read when
// it was built.
class TableLimits : public Clip {
public:
    static constexpr double kWidth = 150;
    static constexpr double kHeight = 58;
    static constexpr double kRowStep = 18;
    static constexpr double kListWidth = 300;

    explicit TableLimits(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void showAllLimits();

    [[nodiscard]] bool popupShown() const { return built; }
    [[nodiscard]] Clip* limitsPopup() const { return popup; }

private:
    void buildList();

    Clip* popup = nullptr;
    bool built = false;
};

}  // namespace roulette
