#pragma once

#include "display/Clip.h"

namespace roulette {

class ShapeClip;
class TextField;

// One chip: a colour layer that takes the colour matrix of a value, white edge marks and an
// inner disc with the label. Drawn centred on its own origin.
class ChipGraphic : public Clip {
public:
    ChipGraphic(double diameter, double labelSize, QGraphicsItem* parent = nullptr);

    void setLabel(const QString& text);
    [[nodiscard]] QString label() const;
    // Makes the colour matrix of `value` (Utils::adjustFilter; -1 greys the chip) the only
    // filter of the colour layer.
    void colour(double value);
    // The value the chip was last coloured for; 0 before the first colouring.
    [[nodiscard]] double colourValue() const { return colouredFor; }
    [[nodiscard]] ShapeClip& colorLayer() const { return *layer; }
    [[nodiscard]] double diameter() const { return size; }

private:
    double size;
    ShapeClip* layer;
    TextField* text;
    double colouredFor = 0;
};

}  // namespace roulette
