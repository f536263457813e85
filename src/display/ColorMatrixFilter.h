#pragma once

#include "utilities/ColorMatrix.h"

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>

namespace roulette {

// Recolours the pixels of the item it is set on with a 4 × 5 colour matrix, applied to
// straight (not premultiplied) red, green, blue and alpha in 0..255, each result clamped to
// 0..255. The identity matrix switches the effect off, so the item is drawn directly.
//
// The recoloured image is kept while Qt hands over the same source pixmap (its cache of the
// item's drawing, renewed whenever the item or a child changes or is drawn at another scale),
// so a frame where the item did not change recolours nothing.
class ColorMatrixFilter : public QGraphicsEffect {
public:
    explicit ColorMatrixFilter(const ColorMatrix& matrix = kIdentityColorMatrix, QObject* parent = nullptr);

    void setMatrix(const ColorMatrix& matrix);
    [[nodiscard]] const ColorMatrix& matrix() const { return values; }

    // Applies `matrix` to every pixel of `image`, which becomes Format_ARGB32.
    static void apply(const ColorMatrix& matrix, QImage& image);
    // The colour one pixel of `colour` becomes under `matrix`: the same rounding as `apply`, so
    // vector art can take the matrix on its brushes instead of on its pixels.
    [[nodiscard]] static QColor map(const ColorMatrix& matrix, const QColor& colour);

    // How many times this filter has recoloured its source (to tell cached frames apart).
    [[nodiscard]] int recolourCount() const { return recolours; }

protected:
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    ColorMatrix values;
    QImage filtered;           // the last source pixmap, recoloured
    qint64 filteredFrom = 0;   // cache key of that source pixmap; 0 when there is none
    QTransform filteredUnder;  // the device transform it was drawn under
    int recolours = 0;
};

}  // namespace roulette
