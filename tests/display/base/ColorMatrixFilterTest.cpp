#include "display/ColorMatrixFilter.h"

#include "display/ShapeClip.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace roulette {
namespace {

struct MatrixCase {
    const char* what;
    ColorMatrix matrix;
    QRgb expected;  // what a red square becomes
};

// Renders a 20 × 20 square of `colour` with the matrix on it and reads its centre.
QRgb renderCentre(QColor colour, const ColorMatrix& matrix) {
    QGraphicsScene scene;
    scene.setSceneRect(0, 0, 20, 20);
    QPainterPath square;
    square.addRect(0, 0, 20, 20);
    auto* clip = new ShapeClip(square, colour);
    clip->setGraphicsEffect(new ColorMatrixFilter(matrix));
    scene.addItem(clip);
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 20, 20), QRectF(0, 0, 20, 20));
    painter.end();
    return image.pixel(10, 10);
}

class ColorMatrixRender : public testing::TestWithParam<MatrixCase> {};

TEST_P(ColorMatrixRender, ARenderedPixelChangesAsTheMatrixSays) {
    const QRgb pixel = renderCentre(QColor(255, 0, 0), GetParam().matrix);
    const QRgb expected = GetParam().expected;
    EXPECT_NEAR(qRed(pixel), qRed(expected), 1);
    EXPECT_NEAR(qGreen(pixel), qGreen(expected), 1);
    EXPECT_NEAR(qBlue(pixel), qBlue(expected), 1);
    EXPECT_NEAR(qAlpha(pixel), qAlpha(expected), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, ColorMatrixRender,
    testing::Values(MatrixCase{"Identity", kIdentityColorMatrix, qRgba(255, 0, 0, 255)},
                    MatrixCase{"SwapRedAndBlue",
                               {0, 0, 1, 0, 0, /**/ 0, 1, 0, 0, 0, /**/ 1, 0, 0, 0, 0, /**/ 0, 0, 0, 1, 0},
                               qRgba(0, 0, 255, 255)},
                    MatrixCase{"Grey",
                               {0.3,    0.59, 0.11, 0, 0, /**/ 0.3, 0.59, 0.11, 0, 0, /**/ 0.3, 0.59, 0.11, 0, 0,
                                /**/ 0, 0,    0,    1, 0},
                               qRgba(77, 77, 77, 255)},
                    MatrixCase{"OffsetsAddAndClamp",
                               {1, 0, 0, 0, 100, /**/ 0, 1, 0, 0, 60, /**/ 0, 0, 1, 0, -20, /**/ 0, 0, 0, 1, 0},
                               qRgba(255, 60, 0, 255)},
                    MatrixCase{"HalfAlpha",
                               {1, 0, 0, 0, 0, /**/ 0, 1, 0, 0, 0, /**/ 0, 0, 1, 0, 0, /**/ 0, 0, 0, 0.5, 0},
                               qRgba(255, 0, 0, 128)}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(ColorMatrixFilter, TheIdentitySwitchesTheEffectOff) {
    ColorMatrixFilter filter;
    EXPECT_FALSE(filter.isEnabled());
    ColorMatrix darker = kIdentityColorMatrix;
    darker[0] = 0.5;
    filter.setMatrix(darker);
    EXPECT_TRUE(filter.isEnabled());
    EXPECT_EQ(filter.matrix(), darker);
    filter.setMatrix(kIdentityColorMatrix);
    EXPECT_FALSE(filter.isEnabled());
}

TEST(ColorMatrixFilter, WorksOnStraightColoursSoTransparentPixelsKeepTheirHue) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 64));
    const ColorMatrix swap = {0, 0, 1, 0, 0, /**/ 0, 1, 0, 0, 0, /**/ 1, 0, 0, 0, 0, /**/ 0, 0, 0, 1, 0};
    ColorMatrixFilter::apply(swap, image);
    EXPECT_EQ(image.pixel(0, 0), qRgba(50, 100, 200, 64));
}

}  // namespace
}  // namespace roulette
