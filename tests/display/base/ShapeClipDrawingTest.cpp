#include "display/ShapeClip.h"

#include "display/StageTestSupport.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace roulette::test {
namespace {

// Art that is drawn another way than through the device cache (plain rectangles are filled
// directly, a transparent touch area not at all) must still look, and take touches, as cached
// art does.
struct ArtCase {
    const char* what;
    std::function<void(ShapeClip&)> draw;
};

QPainterPath rect(double x, double y, double w, double h) {
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

// The window showing the art at a fractional position and scale, drawn through the device
// cache or the way the clip chooses.
QImage windowOf(const ArtCase& art, bool forceCache) {
    QGraphicsScene scene;
    scene.setBackgroundBrush(QColor(0x0b, 0x6b, 0x35));
    auto* clip = new ShapeClip;
    art.draw(*clip);
    if (forceCache) {
        clip->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    }
    clip->setPos(3.3, 4.6);
    scene.addItem(clip);
    QGraphicsView view(&scene);
    view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    showAtDesignScale(view, 100, 100);
    view.setTransform(QTransform::fromScale(1.5, 1.5));
    view.resize(150, 150);
    view.setSceneRect(0, 0, 100, 100);
    (void)windowPicture(view);
    view.viewport()->update();
    return windowPicture(view);
}

class ShapeClipDrawing : public testing::TestWithParam<ArtCase> {};

TEST_P(ShapeClipDrawing, LooksAndTakesTouchesAsCachedArtDoes) {
    EXPECT_EQ(windowOf(GetParam(), false), windowOf(GetParam(), true)) << GetParam().what;
    ShapeClip clip;
    GetParam().draw(clip);
    EXPECT_TRUE(clip.contains({20, 20})) << GetParam().what;
    EXPECT_FALSE(clip.contains({95, 95})) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Art, ShapeClipDrawing,
    testing::Values(
        ArtCase{"PlainRectangles",
                [](ShapeClip& c) {
                    c.addPath(rect(0, 0, 60.5, 40.25), QColor(200, 30, 30));
                    c.addPath(rect(10, 10, 30, 30), QColor(20, 20, 200, 128));
                }},
        ArtCase{"TransparentTouchArea", [](ShapeClip& c) { c.addPath(rect(0, 0, 60, 60), QBrush(Qt::transparent)); }},
        ArtCase{"RectangleWithAnOutline",
                [](ShapeClip& c) { c.addPath(rect(0, 0, 60, 60), QColor(200, 30, 30), QPen(Qt::white, 1.5)); }},
        ArtCase{"TouchAreaUnderVisibleArt",
                [](ShapeClip& c) {
                    c.addPath(rect(0, 0, 60, 60), QBrush(Qt::transparent));
                    QPainterPath disc;
                    disc.addEllipse(QPointF(30, 30), 20, 20);
                    c.addPath(disc, QColor(240, 230, 200));
                }}),
    [](const testing::TestParamInfo<ArtCase>& entry) { return std::string(entry.param.what); });

}  // namespace
}  // namespace roulette::test
