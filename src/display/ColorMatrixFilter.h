#pragma once

#include "utilities/ColorMatrix.h"

#include <QGraphicsEffect>

class QImage;

namespace roulette {

// Recolours the pixels of the item it is set on with a 4 × 5 colour matrix, applied to
// straight (not premultiplied) red, green, blue and alpha in 0..255, each result clamped to
// 0..255. The identity matrix switches the effect off, so the item is drawn directly.
class ColorMatrixFilter : public QGraphicsEffect {
public:
    explicit ColorMatrixFilter(const ColorMatrix& matrix = kIdentityColorMatrix, QObject* parent = nullptr);

    void setMatrix(const ColorMatrix& matrix);
    [[nodiscard]] const ColorMatrix& matrix() const { return values; }

    // Applies `matrix` to every pixel of `image`, which becomes Format_ARGB32.
    static void apply(const ColorMatrix& matrix, QImage& image);

protected:
    void draw(QPainter* painter) override;

private:
    ColorMatrix values;
};

}  // namespace roulette
