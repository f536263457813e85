#pragma once

#include <QPainterPath>
#include <QString>

namespace roulette {

class Clip;
class FrameArt;

// The small pieces of art the betting table is made of besides the layout: the spot art, the
// arrow that shows and hides the zoomed panel, and the text buttons.
class TableControls {
public:
    TableControls() = delete;

    // A spot's highlight in `outline`: a pale square on frame 1, a warmer one on frame 2.
    [[nodiscard]] static FrameArt* spotArt(const QPainterPath& outline);
    // Redraws a spot art in another outline (the zero head).
    static void drawSpotArt(FrameArt& art, const QPainterPath& outline);
    // Frame "on" points up (bring the zoomed table in), frame "off" points down (send it away).
    [[nodiscard]] static FrameArt* panelArrow();
    // A rounded button with a centred label; its children take no touches.
    [[nodiscard]] static Clip* button(const QString& label, double width, double height);
    // Writes a button's label again, its type made smaller where the text would not fit.
    static void setLabel(Clip& button, const QString& label);
};

}  // namespace roulette
