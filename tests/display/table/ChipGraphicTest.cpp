#include "games/ChipGraphic.h"

#include "app/FreshProcess.h"
#include "display/ColorMatrixFilter.h"
#include "display/ShapeClip.h"
#include "display/StageTestSupport.h"
#include "display/TextField.h"
#include "utilities/Utils.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace roulette::test {
namespace {

constexpr double kDiameter = 66;
constexpr double kLabelSize = 15;
const QPointF kChipAt(40.4, 40.7);

// The chip as separate items, each drawn through its own cache and the disc recoloured by a
// colour filter on its pixels: what the single cached picture of ChipGraphic must look like.
Clip* chipOfParts(double value, const QString& label) {
    auto* chip = new Clip;
    const double r = kDiameter / 2;
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), r, r);
    auto* layer = chip->addChild(new ShapeClip(disc, QColor(0xc8, 0x2a, 0x2a), QPen(QColor(0x30, 0x10, 0x10), 1)));
    layer->setGraphicsEffect(new ColorMatrixFilter(Utils::adjustFilter(value)));
    QPainterPath marks;
    for (int i = 0; i < 6; ++i) {
        const double angle = qDegreesToRadians(60.0 * i);
        marks.addEllipse(QPointF(std::cos(angle) * r * 0.82, std::sin(angle) * r * 0.82), r * 0.13, r * 0.13);
    }
    chip->addChild(new ShapeClip(marks, QBrush(Qt::white)));
    QPainterPath inner;
    inner.addEllipse(QPointF(0, 0), r * 0.62, r * 0.62);
    chip->addChild(new ShapeClip(inner, QColor(0xf6, 0xf2, 0xe6), QPen(QColor(0x60, 0x60, 0x60), 0.8)));
    TextFormat format;
    format.size = kLabelSize;
    format.bold = true;
    format.align = TextAlign::Center;
    auto* text = chip->addChild(new TextField(label, format));
    text->setFieldWidth(kDiameter);
    text->setPos(-kDiameter / 2, -text->textHeight() / 2);
    return chip;
}

struct ChipLook {
    const char* what;
    double value;
    const char* label;
    double opacity;
    double scale;
};

// The chip on a felt-coloured window at a fractional position, as chips lie on the table.
class ChipGraphicLook : public testing::TestWithParam<ChipLook> {
protected:
    QImage windowOf(QGraphicsItem* chip) {
        auto scene = std::make_unique<QGraphicsScene>();
        scene->setBackgroundBrush(QColor(0x0b, 0x6b, 0x35));
        chip->setPos(kChipAt);
        chip->setOpacity(GetParam().opacity);
        scene->addItem(chip);
        QGraphicsView view(scene.get());
        view.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        const double scale = GetParam().scale;
        view.setTransform(QTransform::fromScale(scale, scale));
        showAtDesignScale(view, 80, 80);
        view.resize(static_cast<int>(80 * scale), static_cast<int>(80 * scale));
        view.setSceneRect(0, 0, 80, 80);
        (void)windowPicture(view);
        // The second paint comes from the caches, as every frame after a chip's first does.
        view.viewport()->update();
        return windowPicture(view);
    }

    FreshProcess fresh;
};

TEST_P(ChipGraphicLook, OnePictureLooksAsItsPartsDrawnApart) {
    const ChipLook& look = GetParam();
    auto* chip = new ChipGraphic(kDiameter, kLabelSize);
    chip->setLabel(QString::fromLatin1(look.label));
    chip->colour(look.value);
    const QImage drawn = windowOf(chip);
    const QImage expected = windowOf(chipOfParts(look.value, QString::fromLatin1(look.label)));
    ASSERT_EQ(drawn.size(), expected.size());
    // Only the antialiased rim of the disc may differ: recoloured pixels of low coverage lose
    // precision on the way. A colour, a part or a label out of place shows as pixels far apart
    // elsewhere.
    const QPointF centre = kChipAt * look.scale;
    const double rim = (kDiameter / 2 + 0.5) * look.scale;
    int apart = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (std::abs(std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) - rim) < 2) {
                continue;
            }
            const QColor a = drawn.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            const int distance =
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            apart += distance > 48 ? 1 : 0;
        }
    }
    EXPECT_LE(apart, 2) << look.what;
}

INSTANTIATE_TEST_SUITE_P(Chips, ChipGraphicLook,
                         testing::Values(ChipLook{"OneUnit", 1, "1", 1, 1},
                                         ChipLook{"HighValueLongLabel", 500, "1.5k+", 1, 1},
                                         ChipLook{"DenseScreen", 25, "25", 1, 2},
                                         ChipLook{"GreyedAndFaded", -1, "100", 0.3, 1},
                                         ChipLook{"FadedOnADenseScreen", 5, "5", 0.4, 2}),
                         [](const testing::TestParamInfo<ChipLook>& entry) { return std::string(entry.param.what); });

}  // namespace
}  // namespace roulette::test
