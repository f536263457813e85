#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

namespace roulette {

class Clip;
class ShapeClip;
class TextField;
struct TextFormat;

// The vector art shared by the information panels: plates, window backgrounds and the
// close button. Every piece is a new clip for the caller to place.
class PanelArt {
public:
    static constexpr double kCloseSize = 40;

    // A rounded plate filled with `fill` and edged with a thin gold line.
    [[nodiscard]] static ShapeClip* plate(const QRectF& area, const QColor& fill, double radius = 8);
    // The opaque plate of a window over the table, sized `width` × `height`: nothing of the
    // table shows through it.
    [[nodiscard]] static ShapeClip* windowPlate(double width, double height);
    // The window background of an information window, `name`, sized `width` × `height`, put
    // into the window's `bg` container unless that holds one already.
    static void windowBackground(Clip& window, const QString& name, double width, double height);
    // A round close button with a cross, in button mode; its children take no touches.
    [[nodiscard]] static Clip* closeButton();
    // A one-line text field of that format, not selectable.
    [[nodiscard]] static TextField* label(const TextFormat& format, double width = 0);
    // The title of an information window: bold white 20 px text in the window's top left corner.
    [[nodiscard]] static TextField* windowTitle();
};

}  // namespace roulette
