/*
 * Checks a colour filter that computes each output channel as a weighted sum of red, green, blue
 * and alpha plus an offset. One group renders a red square through a scene and reads its centre,
 * another runs the pixel routine directly and compares it with a plain formula. The cache tests
 * grab a view repeatedly and watch the filter's recolour count, which may grow only when the art,
 * its children or the matrix change. The rest cover the identity matrix and semi-transparent
 * pixels.
 */
#include "display/ColorMatrixFilter.h"

#include "display/ShapeClip.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace roulette {
namespace {

// The matrix has four rows of five, for red, green, blue and alpha out. A row holds four weights,
// in the same channel order, and then an offset in 0 to 255 units.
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
    // The clip takes ownership of the effect, and the scene of the clip.
    clip->setGraphicsEffect(new ColorMatrixFilter(matrix));
    scene.addItem(clip);
    QImage image(20, 20, QImage::Format_ARGB32);
    // A new image has undefined contents, and anything but a transparent ground would show through
    // in the half-alpha case.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 20, 20), QRectF(0, 0, 20, 20));
    // Painting has to be finished before the image is read.
    painter.end();
    return image.pixel(10, 10);
}

class ColorMatrixRender : public testing::TestWithParam<MatrixCase> {};

TEST_P(ColorMatrixRender, ARenderedPixelChangesAsTheMatrixSays) {
    const QRgb pixel = renderCentre(QColor(255, 0, 0), GetParam().matrix);
    const QRgb expected = GetParam().expected;
    // One step of tolerance leaves room for rounding while the scene is drawn. The exact
    // comparison is made on the pixel routine itself.
    EXPECT_NEAR(qRed(pixel), qRed(expected), 1);
    EXPECT_NEAR(qGreen(pixel), qGreen(expected), 1);
    EXPECT_NEAR(qBlue(pixel), qBlue(expected), 1);
    EXPECT_NEAR(qAlpha(pixel), qAlpha(expected), 1);
}

// Worked from red (255, 0, 0): grey gives 0.3 × 255 = 76.5, so 77 in each colour. The offsets give
// 355, 60 and -20, clamped to 255, 60 and 0. Half alpha gives 127.5, so 128.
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

// The channel formula written out plainly: doubles, rounded half away from zero, clamped.
QRgb reference(const ColorMatrix& m, QRgb pixel) {
    const int in[4] = {qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel)};
    int out[4] = {};
    for (int row = 0; row < 4; ++row) {
        // Points at the start of the row, so blue, row 2, begins at index 10.
        const double* k = &m[static_cast<std::size_t>(row) * 5];
        const double value = k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4];
        // The whole sum is rounded once and clamped last. With a weight of 0.5 and an offset of
        // -0.5, an input of 0 gives -0.5, rounds to -1 and ends as 0, while 2 gives 0.5 and ends
        // as 1.
        out[row] = std::clamp(static_cast<int>(std::lround(value)), 0, 255);
    }
    return qRgba(out[0], out[1], out[2], out[3]);
}

class ColorMatrixApply : public testing::TestWithParam<MatrixCase> {};

// Every channel value in every position, with the other channels varied, so halves, clamps
// at both ends and runs of equal pixels all occur.
TEST_P(ColorMatrixApply, EveryPixelComesOutAsThePlainFormulaSays) {
    const ColorMatrix& matrix = GetParam().matrix;
    QImage image(256, 16, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Constant over 64 pixels and different from row to row. At y = 1, x = 70 it is 37 +
            // 11 = 48.
            const int other = (y * 37 + (x / 64) * 11) % 256;
            // The row modulo 4 picks the channel that runs from 0 to 255 with x. At y = 1, x = 70
            // the pixel is red 48, green 70, blue 24, alpha 255. Where alpha is not the running
            // channel, it is opaque in the upper eight rows and varied in the lower ones.
            const int channels[4] = {y % 4 == 0 ? x : other, y % 4 == 1 ? x : 255 - other, y % 4 == 2 ? x : other / 2,
                                     y % 4 == 3 ? x : (y < 8 ? 255 : other)};
            image.setPixel(x, y, qRgba(channels[0], channels[1], channels[2], channels[3]));
        }
    }
    // The filter works in place, so the input has to be kept for the comparison.
    const QImage original = image;
    ColorMatrixFilter::apply(matrix, image);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Stops at the first wrong pixel instead of reporting up to 4096 of them.
            ASSERT_EQ(image.pixel(x, y), reference(matrix, original.pixel(x, y))) << "at " << x << "," << y;
        }
    }
}

// The expected colour is left at 0 because this test computes it from the formula. In the last
// case a fully transparent pixel gets alpha 64.5, so 65, and at least 40 red, which means such
// pixels cannot be skipped.
INSTANTIATE_TEST_SUITE_P(
    Matrices, ColorMatrixApply,
    testing::Values(
        MatrixCase{
            "Halves", {0.5, 0, 0, 0, 0.5, /**/ 0, 0.5, 0, 0, 0, /**/ 0, 0, 0.5, 0, -0.5, /**/ 0, 0, 0, 0.5, 0.5}, 0},
        MatrixCase{"Tint",
                   {0.2125,   0.7154, 0.0721, 0, 12.5, /**/ 0.2125, 0.7154, 0.0721, 0, -7.25,
                    /**/ 0.3, 0.1,    0.6,    0, 0,    /**/ 0,      0,      0,      1, 0},
                   0},
        MatrixCase{"Negative", {-1, 0, 0, 0, 255, /**/ 0, -1, 0, 0, 255, /**/ 0, 0, -1, 0, 255, /**/ 0, 0, 0, 1, 0}, 0},
        MatrixCase{"OffsetGivesTransparentPixelsColour",
                   {1.5, 0, 0, 0, 40, /**/ 0, 1.1, 0, 0, 0, /**/ 0, 0, 1, 0.3, 0, /**/ 0, 0, 0, 0.8, 64.5},
                   0}),
    [](const auto& param) { return std::string(param.param.what); });

// A 20 × 20 square with the filter on it, drawn through a view as the window draws it.
class ColorMatrixCache : public testing::Test {
protected:
    ColorMatrixCache() {
        scene.setSceneRect(0, 0, 20, 20);
        QPainterPath square;
        square.addRect(0, 0, 20, 20);
        clip = new ShapeClip(square, QColor(255, 0, 0));
        // The clip owns the filter. The pointer is kept so that tests can change the matrix and
        // read the count.
        clip->setGraphicsEffect(filter = new ColorMatrixFilter(swap));
        scene.addItem(clip);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(20, 20);
    }

    // Grabbing paints the view anew on each call, which makes every call one frame.
    QRgb centre() { return view.grab().toImage().pixel(10, 10); }

    const ColorMatrix swap = {0, 0, 1, 0, 0, /**/ 0, 1, 0, 0, 0, /**/ 1, 0, 0, 0, 0, /**/ 0, 0, 0, 1, 0};
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    ShapeClip* clip = nullptr;
    ColorMatrixFilter* filter = nullptr;
};

TEST_F(ColorMatrixCache, AFrameWhereNothingChangedRecoloursNothing) {
    EXPECT_EQ(qBlue(centre()), 255);
    // Taken after the first frame, so the test does not depend on how many recolourings that frame
    // needs.
    const int first = filter->recolourCount();
    EXPECT_EQ(qBlue(centre()), 255);
    EXPECT_EQ(qBlue(centre()), 255);
    EXPECT_EQ(filter->recolourCount(), first);
}

TEST_F(ColorMatrixCache, ChangedArtOrMatrixIsRecolouredOnTheNextFrame) {
    EXPECT_EQ(qBlue(centre()), 255);
    QPainterPath square;
    square.addRect(0, 0, 20, 20);
    clip->addPath(square, QColor(0, 0, 255));  // the art under the filter changes
    // Red and blue are swapped, so the blue art comes out red. Still seeing blue here would mean
    // that the old picture was reused.
    EXPECT_EQ(qRed(centre()), 255);
    // As a child of the clip it is drawn under the same filter. Green is unaffected by the swap,
    // and hiding the child must bring the red back.
    auto* child = new ShapeClip(square, QColor(0, 255, 0), QPen(Qt::NoPen), clip);  // and a child of it
    EXPECT_EQ(qGreen(centre()), 255);
    child->setVisible(false);
    EXPECT_EQ(qRed(centre()), 255);
    // The weights for all colours are zero and only blue has an offset, so the result is (0, 0,
    // 200) whatever the art's colour.
    filter->setMatrix({0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 200, /**/ 0, 0, 0, 1, 0});
    const QRgb pixel = centre();
    EXPECT_EQ(qRed(pixel), 0);
    EXPECT_EQ(qBlue(pixel), 200);
}

// A disabled effect lets Qt draw the item directly, sparing the detour through an image. The state
// has to follow each change of matrix, in both directions.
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
    // This format stores colours not multiplied by alpha. Multiplied, the red of 200 at alpha 64
    // would be about 50, and an offset or a rounding step would then weigh far more.
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 50, 64));
    const ColorMatrix swap = {0, 0, 1, 0, 0, /**/ 0, 1, 0, 0, 0, /**/ 1, 0, 0, 0, 0, /**/ 0, 0, 0, 1, 0};
    ColorMatrixFilter::apply(swap, image);
    EXPECT_EQ(image.pixel(0, 0), qRgba(50, 100, 200, 64));
}

}  // namespace
}  // namespace roulette
