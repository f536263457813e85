#pragma once

#include "display/Clip.h"

namespace roulette {

class ShapeClip;
class TextField;

// The button that turns the zoomed table's pages: a plate in the app's look that names the
// numbers of the other page ("13–36" below, "0–24" above) over a gold pointer to where they lie.
class PageButton : public Clip {
public:
    static constexpr double kSide = 60;  // over 7 mm on the phone's reference screen

    explicit PageButton(QGraphicsItem* parent = nullptr);

    // Points from `pageShown` (0 or 1) to the other page.
    void pointFrom(int pageShown);

private:
    TextField* label = nullptr;
    ShapeClip* pointer = nullptr;
};

}  // namespace roulette
