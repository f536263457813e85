#include "display/ColorMatrixFilter.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace roulette {

namespace {

// std::clamp(std::lround(value), 0, 255) without the library call: exact for every value,
// since the fraction `value - whole` is computed without rounding.
int roundToChannel(double value) {
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= 255.0) {
        return 255;
    }
    const int whole = static_cast<int>(value);
    return whole + (value - whole >= 0.5 ? 1 : 0);
}

// The matrix as products per channel value, so a pixel costs lookups and additions. The sum
// runs in the same order as k0 * r + k1 * g + k2 * b + k3 * a + k4, so it is the same double.
class MatrixTable {
public:
    explicit MatrixTable(const ColorMatrix& m) {
        for (std::size_t row = 0; row < 4; ++row) {
            for (std::size_t input = 0; input < 4; ++input) {
                const double k = m[row * 5 + input];
                for (std::size_t v = 0; v < 256; ++v) {
                    products[row][input][v] = k * static_cast<double>(v);
                }
            }
            offsets[row] = m[row * 5 + 4];
        }
    }

    [[nodiscard]] QRgb map(QRgb pixel) const {
        const auto r = static_cast<std::size_t>(qRed(pixel));
        const auto g = static_cast<std::size_t>(qGreen(pixel));
        const auto b = static_cast<std::size_t>(qBlue(pixel));
        const auto a = static_cast<std::size_t>(qAlpha(pixel));
        return qRgba(channel(0, r, g, b, a), channel(1, r, g, b, a), channel(2, r, g, b, a), channel(3, r, g, b, a));
    }

private:
    [[nodiscard]] int channel(std::size_t row, std::size_t r, std::size_t g, std::size_t b, std::size_t a) const {
        const auto& p = products[row];
        return roundToChannel(p[0][r] + p[1][g] + p[2][b] + p[3][a] + offsets[row]);
    }

    std::array<std::array<std::array<double, 256>, 4>, 4> products{};
    std::array<double, 4> offsets{};
};

}  // namespace

ColorMatrixFilter::ColorMatrixFilter(const ColorMatrix& matrix, QObject* parent) : QGraphicsEffect(parent) {
    setMatrix(matrix);
}

void ColorMatrixFilter::setMatrix(const ColorMatrix& matrix) {
    values = matrix;
    filtered = QImage();
    filteredFrom = 0;
    setEnabled(values != kIdentityColorMatrix);
    update();
}

void ColorMatrixFilter::apply(const ColorMatrix& matrix, QImage& image) {
    image.convertTo(QImage::Format_ARGB32);
    const MatrixTable table(matrix);
    // Art is mostly flat colour: runs of one pixel value are mapped once.
    QRgb lastIn = 0;
    QRgb lastOut = table.map(0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (pixel != lastIn) {
                lastIn = pixel;
                lastOut = table.map(pixel);
            }
            line[x] = lastOut;
        }
    }
}

QColor ColorMatrixFilter::map(const ColorMatrix& matrix, const QColor& colour) {
    const QRgb pixel = colour.rgba();
    const std::array<double, 4> in = {static_cast<double>(qRed(pixel)), static_cast<double>(qGreen(pixel)),
                                      static_cast<double>(qBlue(pixel)), static_cast<double>(qAlpha(pixel))};
    std::array<int, 4> out{};
    for (std::size_t row = 0; row < 4; ++row) {
        const double* k = &matrix[row * 5];
        // The sum in the order MatrixTable adds its products, so it is the same double.
        out[row] = roundToChannel(k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4]);
    }
    return QColor::fromRgba(qRgba(out[0], out[1], out[2], out[3]));
}

void ColorMatrixFilter::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull()) {
        return;
    }
    // Recolouring depends on the pixels alone, so the same source gives the same image.
    if (source.cacheKey() != filteredFrom || filtered.isNull()) {
        filtered = source.toImage();
        apply(values, filtered);
        filteredFrom = source.cacheKey();
        ++recolours;
    }
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, filtered);
    painter->setWorldTransform(world);
}

void ColorMatrixFilter::sourceChanged(ChangeFlags) {
    filtered = QImage();
    filteredFrom = 0;
}

}  // namespace roulette
