#include "display/ColorMatrixFilter.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace roulette {

namespace {

int channel(const ColorMatrix& m, int row, int r, int g, int b, int a) {
    const double* k = &m[static_cast<std::size_t>(row) * 5];
    const double value = k[0] * r + k[1] * g + k[2] * b + k[3] * a + k[4];
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

}  // namespace

ColorMatrixFilter::ColorMatrixFilter(const ColorMatrix& matrix, QObject* parent) : QGraphicsEffect(parent) {
    setMatrix(matrix);
}

void ColorMatrixFilter::setMatrix(const ColorMatrix& matrix) {
    values = matrix;
    setEnabled(values != kIdentityColorMatrix);
    update();
}

void ColorMatrixFilter::apply(const ColorMatrix& matrix, QImage& image) {
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int r = qRed(pixel);
            const int g = qGreen(pixel);
            const int b = qBlue(pixel);
            const int a = qAlpha(pixel);
            line[x] = qRgba(channel(matrix, 0, r, g, b, a), channel(matrix, 1, r, g, b, a),
                            channel(matrix, 2, r, g, b, a), channel(matrix, 3, r, g, b, a));
        }
    }
}

void ColorMatrixFilter::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull()) {
        return;
    }
    QImage image = source.toImage();
    apply(values, image);
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->setWorldTransform(world);
}

}  // namespace roulette
