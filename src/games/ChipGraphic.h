#pragma once

#include "display/Clip.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <array>
#include <memory>

namespace roulette {

class TextField;

// One chip: a coloured disc that takes the colour matrix of a value, white edge marks and an
// inner disc with the label. Drawn centred on its own origin, as one item: the chip's art is
// static between a new label or colour, so it is drawn once into a device cache (at the
// window's scale, so it stays crisp on a dense screen) and a frame only copies it. The colour
// matrix is applied to the disc's brush and pen, which recolours it as the matrix would its
// pixels. A chip faded by its own opacity (a chip of the selector that cannot be played) is
// drawn part by part at that opacity instead, so its parts show through one another as
// separate items would. It takes touches on the disc and its outline.
class ChipGraphic : public Clip {
public:
    enum class Part { Disc, Marks, Inner, Label };

    ChipGraphic(double diameter, double labelSize, QGraphicsItem* parent = nullptr);
    ~ChipGraphic() override;

    void setLabel(const QString& text);
    [[nodiscard]] QString label() const;
    // Makes the colour matrix of `value` (Utils::adjustFilter; -1 greys the chip) the colour of
    // the disc.
    void colour(double value);
    // The value the chip was last coloured for; 0 before the first colouring.
    [[nodiscard]] double colourValue() const { return colouredFor; }
    [[nodiscard]] double diameter() const { return size; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    [[nodiscard]] QRectF labelRect() const;
    [[nodiscard]] QRectF partRect(Part part) const;
    void drawPart(QPainter& painter, Part part) const;

    // The parts of a faded chip, each drawn at window resolution under `under` (the world
    // transform less its whole pixels), and where each goes.
    struct FadedParts {
        QTransform under;
        std::array<QImage, 4> images;
        std::array<QPoint, 4> origins;
        bool ready = false;
    };

    double size;
    double labelPixels;
    QPainterPath disc;
    QPainterPath discOutline;  // the disc's stroke, where a touch also lands
    QPainterPath marks;
    QPainterPath inner;
    QColor discFill;
    QColor discEdge;
    std::unique_ptr<TextField> text;  // lays the label out once it has one; drawn by the chip
    double colouredFor = 0;
    FadedParts fadedParts;
};

}  // namespace roulette
