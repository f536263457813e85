#include "ui/ToolTip.h"

#include "display/PointerRouter.h"
#include "display/ShapeClip.h"
#include "platform/FrameTicker.h"
#include "platform/testing/VirtualScheduler.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

namespace roulette {
namespace {

// The rectangle starts at the origin, so setPos on a clip made from it places its top left corner.
QPainterPath box(double w, double h) {
    QPainterPath path;
    path.addRect(0, 0, w, h);
    return path;
}

// A target of 50 × 40 at (100, 200) and a tip in the same container.
class ToolTipTest : public testing::Test {
protected:
    // The raw pointers are not owned here: addItem hands each clip to the scene. The second target
    // stays at the origin unless a test moves it.
    ToolTipTest() {
        Clip::setSceneFrameTicker(scene, &frames);
        target = new ShapeClip(box(50, 40), Qt::red);
        target->setName("bs5");
        target->setPos(100, 200);
        scene.addItem(target);
        other = new ShapeClip(box(50, 40), Qt::blue);
        other->setName("bs6");
        scene.addItem(other);
        tip = new ToolTip(frames);
        scene.addItem(tip);
    }
    // Deletes the clips while the scene and the ticker they use are still whole.
    ~ToolTipTest() override { scene.clear(); }

    [[nodiscard]] double tipWidth() const { return tip->childrenBoundingRect().width() - 2; }
    // Measures the text in the tip's own coordinates, so the tip's scale is not included. Read it
    // after showTip, when the text is the one being placed.
    [[nodiscard]] double textWidth() const { return tip->child<Clip>("text")->width() + 1; }
    [[nodiscard]] double textHeight() const { return tip->child<Clip>("text")->height(); }

    VirtualScheduler clock;
    FrameTicker frames{clock};
    QGraphicsScene scene;
    ShapeClip* target;
    ShapeClip* other;
    ToolTip* tip;
};

// A repeated call for the same target is ignored, while a call for a different target takes over
// at once, without hideTip in between.
TEST_F(ToolTipTest, SameTargetKeepsTheFirstTextUntilHidden) {
    tip->showTip("first", *target);
    tip->showTip("second", *target);
    EXPECT_EQ(tip->text(), "first");
    tip->hideTip();
    EXPECT_FALSE(tip->isVisible());
    tip->showTip("second", *target);
    EXPECT_EQ(tip->text(), "second");
    tip->showTip("other target", *other);
    EXPECT_EQ(tip->text(), "other target");
}

// In absolute mode the two offsets are the position itself: -50 is x and 20 is y, although the
// modes are passed vertical first.
TEST_F(ToolTipTest, AbsoluteModesIgnoreTheTargetPosition) {
    tip->showTip("tip", *target, "absolute", "absolute", -50, 20);
    EXPECT_DOUBLE_EQ(tip->y(), 20);
    EXPECT_DOUBLE_EQ(tip->x(), -50);
}

// The members are plain function pointers, so the lambdas in the table may not capture anything.
struct Placement {
    const char* vertical;
    const char* horizontal;
    // Expected position as a function of the tip's width and height.
    double (*x)(double w);
    double (*y)(double h);
};

class ToolTipPlacement : public ToolTipTest, public testing::WithParamInterface<Placement> {};

// Offsets 7 horizontally and 3 vertically throughout; the target is 50 × 40 at (100, 200).
TEST_P(ToolTipPlacement, FollowsItsModes) {
    const Placement& p = GetParam();
    tip->showTip("A tip", *target, p.vertical, p.horizontal, 7, 3);
    const double w = textWidth();
    const double h = textHeight();
    EXPECT_NEAR(tip->x(), p.x(w), 1e-9) << p.vertical << "/" << p.horizontal;
    EXPECT_NEAR(tip->y(), p.y(h), 1e-9) << p.vertical << "/" << p.horizontal;
}

// Offsets push the tip away from the target: subtracted for top and left, added for bottom and
// right. So bottom gives 200 + 40 + 3 = 243, right gives 100 + 50 + 7 = 157, and middle gives 200
// + 20 + 3 = 223 whatever the tip's height. Unknown modes fall back to centred above the target,
// with both offsets ignored.
INSTANTIATE_TEST_SUITE_P(
    Modes, ToolTipPlacement,
    testing::Values(Placement{"top", "center", [](double w) { return 100 + (50 - w) / 2 + 7; },
                              [](double h) { return 200 - h - 3; }},
                    Placement{"bottom", "left", [](double w) { return 100 - w - 7; }, [](double) { return 243.0; }},
                    Placement{"middle", "right", [](double) { return 157.0; }, [](double) { return 223.0; }},
                    Placement{"other", "other", [](double w) { return 100 + (50 - w) / 2; },
                              [](double h) { return 200 - h; }}));

// Position is in the container's units while the text is measured unscaled, hence the factor 2. A
// text 30 wide takes 60, so x would be 100 + (50 - 60) / 2 = 95.
TEST_F(ToolTipTest, TwiceTheSizeCountsInThePlacement) {
    tip->setScale(2);
    tip->showTip("A tip", *target, "top", "center");
    EXPECT_NEAR(tip->x(), 100 + (50 - 2 * textWidth()) / 2, 1e-9);
    EXPECT_NEAR(tip->y(), 200 - 2 * textHeight(), 1e-9);
}

TEST_F(ToolTipTest, FadesInPausesAndFadesOut) {
    // With a delay of 0.5 s the readings below fall at 0.4, 1.0, 1.6, 3.4 and 4.2 s.
    tip->showTip("tip", *target, "top", "center", 0, 0, 0.5);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_DOUBLE_EQ(tip->opacity(), 0);
    clock.advance(400);  // still in the delay
    EXPECT_DOUBLE_EQ(tip->opacity(), 0);
    clock.advance(600);  // halfway through the fade-in
    // A linear fade to 0.9 would stand at 0.45 here; the loose bounds leave room for another
    // curve.
    EXPECT_GT(tip->opacity(), 0.3);
    EXPECT_LT(tip->opacity(), 0.6);
    tip->showTip("blocked", *target);
    EXPECT_EQ(tip->text(), "tip");
    clock.advance(600);  // fade-in ended at 1.5 s
    EXPECT_DOUBLE_EQ(tip->opacity(), 0.9);
    clock.advance(1800);  // inside the 2 s pause
    EXPECT_DOUBLE_EQ(tip->opacity(), 0.9);
    clock.advance(800);  // pause and fade-out over
    EXPECT_DOUBLE_EQ(tip->opacity(), 0);
    EXPECT_TRUE(tip->isVisible());  // stays in place, transparent
}

// After a delay of 0.25 s the fade-in ends at 1.25 s, so 1300 ms is just past the point where the
// block lifts.
TEST_F(ToolTipTest, SameTargetIsAcceptedOnceTheFadeInHasEnded) {
    tip->showTip("first", *target, "top", "center", 0, 0, 0.25);
    clock.advance(1300);
    tip->showTip("second", *target);
    EXPECT_EQ(tip->text(), "second");
    EXPECT_DOUBLE_EQ(tip->opacity(), 0);  // starts its own fade-in
}

// The last argument turns the fade-out off. The block then lasts as well: even long after the
// fade-in, the same target is refused until the tip is hidden.
TEST_F(ToolTipTest, WithoutFadeAwayTheTipStaysAndBlocksItsTarget) {
    tip->showTip("stay", *target, "top", "center", 0, 0, 0, false);
    clock.advance(10'000);
    EXPECT_DOUBLE_EQ(tip->opacity(), 0.9);
    tip->showTip("blocked", *target);
    EXPECT_EQ(tip->text(), "stay");
    EXPECT_FALSE(frames.active());  // nothing keeps ticking while it rests
}

// The new text is taken at once, at a moment when showTip for the same target would be refused.
TEST_F(ToolTipTest, UpdateTipChangesOnlyTheText) {
    tip->showTip("first", *target, "bottom", "right", 7, 3);
    const QPointF at = tip->pos();
    tip->updateTip("a much longer text than before");
    EXPECT_EQ(tip->text(), "a much longer text than before");
    EXPECT_EQ(tip->pos(), at);
}

// The tip was added to the scene last and is placed over the other target, so only its being
// passed over lets the hit reach the clip beneath.
TEST_F(ToolTipTest, NeverTakesTouches) {
    other->setPos(300, 300);
    tip->showTip("over the other target", *other, "absolute", "absolute", 300, 300);
    clock.advance(1000);
    const auto hit = PointerRouter::hitTest(scene, QPointF(305, 305));
    EXPECT_EQ(hit.target, other);
}

// A tip asked for at `wanted` (absolute modes) on a 400 × 300 stage that keeps clear of
// `clear`: where it lands.
struct KeptPlace {
    const char* name;
    QPointF wanted;
    QRectF clear;
    // Expected position as a function of the tip's drawn width and height.
    QPointF (*expected)(double w, double h);
};

class ToolTipKeptPlace : public ToolTipTest, public testing::WithParamInterface<KeptPlace> {};

TEST_P(ToolTipKeptPlace, LiesOnTheStageClearOfTheArea) {
    const KeptPlace& c = GetParam();
    const QRectF stage(0, 0, 400, 300);
    tip->keepInside(stage);
    const QRectF clear = c.clear;
    tip->keepClearOf([clear] { return clear; });
    tip->showTip("A rather long tip", *target, "absolute", "absolute", c.wanted.x(), c.wanted.y());
    const QRectF drawn = tip->mapRectToScene(tip->childrenBoundingRect());
    EXPECT_TRUE(stage.contains(drawn)) << drawn.x() << "," << drawn.y();
    EXPECT_FALSE(drawn.intersects(c.clear));
    const QPointF at = c.expected(drawn.width(), drawn.height());
    EXPECT_NEAR(tip->x(), at.x(), 1e-9);
    EXPECT_NEAR(tip->y(), at.y(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ToolTipKeptPlace,
    testing::Values(
        // Past the left edge: moved in to 0; nothing to keep clear of there.
        KeptPlace{"leftEdge", {-40, 100}, {}, [](double, double) { return QPointF(0, 100); }},
        // Past the right and bottom edges: moved in.
        KeptPlace{"rightBottom", {390, 295}, {}, [](double w, double h) { return QPointF(400 - w, 300 - h); }},
        // Over the area: beside it on its right, same height.
        KeptPlace{"beside", {20, 20}, {10, 10, 60, 40}, [](double, double) { return QPointF(76, 20); }},
        // No room on the right: below it.
        KeptPlace{"below", {300, 20}, {250, 10, 150, 40}, [](double, double) { return QPointF(300, 56); }},
        // No room on the right nor below: above it.
        KeptPlace{
            "above", {300, 280}, {250, 250, 150, 50}, [](double, double h) { return QPointF(300, 250 - 6 - h); }}),
    [](const testing::TestParamInfo<KeptPlace>& place) { return std::string(place.param.name); });

TEST_F(ToolTipTest, WithoutAreasATipGoesWhereItsModesPutIt) {
    tip->showTip("tip", *target, "absolute", "absolute", -50, -20);
    EXPECT_DOUBLE_EQ(tip->x(), -50);
    EXPECT_DOUBLE_EQ(tip->y(), -20);
}

}  // namespace
}  // namespace roulette
