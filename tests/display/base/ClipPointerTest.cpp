/*
 * Sends mouse events through a real graphics view and checks which clips hear which phase, and in
 * what order. A press first sends out to the clips still lit from before, then looks for the
 * target under the finger, sends over from the outermost clip inwards, and down from the target
 * outwards. Moves send out and over as the target changes; lifting sends up, and a tap to clips
 * that were under both press and lift. The fixture's handlers write each call to a shared log,
 * which tests clear when only the later part of a gesture matters. Other tests cover hidden,
 * masked and deleted clips, foreign items and cursors.
 */
#include "display/Clip.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"

#include "PointerEvents.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette {
namespace {

QPainterPath box(double x, double y, double w, double h) {
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

// A small table: two spots whose children take no touches (one of them transparent), and a
// bar with a background, a button carrying a label, and a button that takes no touches.
class ClipPointer : public testing::Test {
protected:
    ClipPointer() {
        // Scene and view have the same size, with no frame or scroll bars and the origin at the
        // top left, so scene positions equal viewport pixels and every test point is within reach.
        scene.setSceneRect(0, 0, 400, 400);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(400, 400);
        view.show();

        table = new Clip;
        // The table has no parent to name it through addChild, and the log needs its name.
        table->setName("table");
        bs1 = table->addChild("bs1", new Clip);
        bs1->setPos(10, 10);
        // The spot itself becomes the target wherever its art or label is touched.
        bs1->setMouseChildren(false);
        bs1->addChild("art", new ShapeClip(box(0, 0, 100, 100), Qt::red));
        bs1->addChild("label", new TextField("5", TextFormat{}));
        bs2 = table->addChild("bs2", new Clip);
        bs2->setPos(150, 10);
        bs2->setMouseChildren(false);
        // Fully transparent but still visible: it must go on taking touches, unlike a hidden clip.
        bs2->setOpacity(0);
        bs2->addChild("art", new ShapeClip(box(0, 0, 100, 100), Qt::green));
        bar = table->addChild("bar", new Clip);
        bar->setPos(0, 200);
        bar->addChild("bg", new ShapeClip(box(0, 0, 400, 100), Qt::gray));
        auto* repeat = bar->addChild("repeat", new ShapeClip(box(0, 0, 100, 50), Qt::blue));
        repeat->addChild("label", new TextField("REPEAT", TextFormat{}))->setPos(5, 5);
        auto* undo = bar->addChild("undo", new ShapeClip(box(120, 0, 100, 50), Qt::yellow));
        // Touches on this button pass through to the background behind it.
        undo->setMouseEnabled(false);
        // An outline drawn without fill: it takes touches on its line only.
        bar->addChild("frame", new ShapeClip(box(250, 0, 100, 80), Qt::NoBrush, QPen(Qt::black, 6)));
        scene.addItem(table);

        // The undo button, the outline and the spots' art are not watched. Touches on them show up
        // only through the watched clips around them.
        for (Clip* clip : {table, bs1, bs2, bar, bar->child("bg"), bar->child("repeat")}) {
            watch(*clip);
        }
    }

    // Writes entries as phase:listener>target. "down:table>bs1" means that the table's handler ran
    // for a press whose target was bs1. Setting a handler again in a test replaces the logging one
    // for that phase.
    void watch(Clip& clip) {
        const auto logger = [this, &clip](const char* phase) {
            return [this, &clip, phase](Clip& target) {
                log.push_back(std::string(phase) + ":" + clip.name().toStdString() + ">" + target.name().toStdString());
            };
        };
        clip.onPointerDown = logger("down");
        clip.onPointerOver = logger("over");
        clip.onPointerOut = logger("out");
        clip.onPointerUp = logger("up");
        clip.onTap = logger("tap");
    }

    using Log = std::vector<std::string>;
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    // The scene owns the table and, through it, the other clips, so these pointers own nothing. A
    // test that deletes a clip clears its pointer here.
    Clip* table = nullptr;
    Clip* bs1 = nullptr;
    Clip* bs2 = nullptr;
    Clip* bar = nullptr;
    Log log;
};

// Over runs from the table inwards, while down, up and tap run from the spot outwards. Both
// listeners are given bs1 as the target.
TEST_F(ClipPointer, ATapOnASpotGoesToTheSpotAndNotToItsArt) {
    test::tap(view, {50, 50});
    EXPECT_EQ(log, (Log{"over:table>bs1", "over:bs1>bs1", "down:bs1>bs1", "down:table>bs1", "up:bs1>bs1",
                        "up:table>bs1", "tap:bs1>bs1", "tap:table>bs1"}));
}

// One point on the table and the name of the clip that should be tapped there.
struct TargetCase {
    const char* what;
    QPointF at;
    const char* target;  // empty: nothing takes the touch
};

class ClipPointerTarget : public ClipPointer, public testing::WithParamInterface<TargetCase> {};

TEST_P(ClipPointerTarget, TheTouchGoesToTheDeepestClipThatTakesIt) {
    std::string tapped;
    // Taps travel outwards to the table, so this one handler sees the target of each of them. If
    // nothing is hit, the string stays empty, as the "Nothing" case expects.
    table->onTap = [&](Clip& target) { tapped = target.name().toStdString(); };
    test::tap(view, GetParam().at);
    EXPECT_EQ(tapped, GetParam().target);
}

// The outline's left edge is at x = 250 with a pen 6 wide, covering 247 to 253. So 251 hits the
// line, while 300 lies inside the unfilled box and reaches the background.
INSTANTIATE_TEST_SUITE_P(
    Points, ClipPointerTarget,
    testing::Values(TargetCase{"SpotUnderItsLabel", {12, 12}, "bs1"}, TargetCase{"TransparentSpot", {200, 50}, "bs2"},
                    TargetCase{"ButtonUnderALabelThatTakesNoTouches", {15, 212}, "repeat"},
                    TargetCase{"ButtonThatTakesNoTouchesLetsThrough", {150, 220}, "bg"},
                    TargetCase{"BarBackground", {370, 290}, "bg"}, TargetCase{"OnAnOutline", {251, 240}, "frame"},
                    TargetCase{"InsideAnOutline", {300, 240}, "bg"}, TargetCase{"Nothing", {300, 150}, ""}),
    [](const auto& param) { return std::string(param.param.what); });

// The same point hits bs2 when it is merely transparent, so visibility decides and opacity does
// not.
TEST_F(ClipPointer, AHiddenClipTakesNoTouches) {
    bs2->setVisible(false);
    test::tap(view, {200, 50});
    EXPECT_TRUE(log.empty());
}

TEST_F(ClipPointer, SlidingOntoAnotherSpotMovesOverAndOutAndLiftsThere) {
    test::press(view, {50, 50});
    log.clear();
    test::drag(view, {60, 60});  // still on the same spot: nothing
    test::drag(view, {200, 50});
    test::release(view, {200, 50});
    // The table was under the finger all along: no out or over for it, and a tap.
    EXPECT_EQ(log, (Log{"out:bs1>bs1", "over:bs2>bs2", "up:bs2>bs2", "up:table>bs2", "tap:table>bs2"}));
}

// Out runs from the target outwards and names the clip that was left. With nothing under the
// finger at the end, no clip hears an up.
TEST_F(ClipPointer, LeavingEveryClipWhileDownSendsOutAndLiftingThereSendsNothing) {
    test::press(view, {50, 50});
    log.clear();
    test::drag(view, {300, 150});
    test::release(view, {300, 150});
    EXPECT_EQ(log, (Log{"out:bs1>bs1", "out:table>bs1"}));
}

// The clips get over and up, but no down when the finger slides in and no tap, since the press
// began outside them.
TEST_F(ClipPointer, AFingerThatWentDownOnNothingLightsWhatItSlidesOnto) {
    test::press(view, {300, 150});
    test::drag(view, {50, 50});
    test::release(view, {50, 50});
    EXPECT_EQ(log, (Log{"over:table>bs1", "over:bs1>bs1", "up:bs1>bs1", "up:table>bs1"}));
}

TEST_F(ClipPointer, LiftingKeepsTheSpotLitUntilTheNextTouchWhichStartsWithOut) {
    test::tap(view, {50, 50});
    for (const std::string& entry : log) {
        // Searching backwards from position 0 can match only at the very start, so this tests
        // whether the entry begins with "out:".
        EXPECT_EQ(entry.rfind("out:", 0), std::string::npos) << entry;
    }
    log.clear();
    test::press(view, {50, 50});  // touching the same spot again runs its over step again
    EXPECT_EQ(
        log, (Log{"out:bs1>bs1", "out:table>bs1", "over:table>bs1", "over:bs1>bs1", "down:bs1>bs1", "down:table>bs1"}));
}

// The label takes no touches, so the button below it is the target, and each phase passes through
// all three levels.
TEST_F(ClipPointer, ChildrenThatTakeTouchesAreTargetsAndTheirParentHearsThem) {
    test::tap(view, {50, 220});
    EXPECT_EQ(log, (Log{"over:table>repeat", "over:bar>repeat", "over:repeat>repeat", "down:repeat>repeat",
                        "down:bar>repeat", "down:table>repeat", "up:repeat>repeat", "up:bar>repeat", "up:table>repeat",
                        "tap:repeat>repeat", "tap:bar>repeat", "tap:table>repeat"}));
}

// With its children switched off, the bar answers for the button's area. Switching off the bar as
// well leaves nothing to hit, as the table draws nothing of its own there.
TEST_F(ClipPointer, ChildrenTakeNoTouchesOnceTheParentSaysSo) {
    bar->setMouseChildren(false);
    std::string tapped;
    table->onTap = [&](Clip& target) { tapped = target.name().toStdString(); };
    test::tap(view, {50, 220});
    EXPECT_EQ(tapped, "bar");
    bar->setMouseEnabled(false);  // neither the bar nor its children: the touch falls through
    tapped.clear();
    test::tap(view, {50, 220});
    EXPECT_EQ(tapped, "");
}

TEST_F(ClipPointer, AMaskCutsAwayTheTouchesOfWhatItHides) {
    auto* mask = new ShapeClip(box(0, 0, 50, 50), Qt::white);
    // Qt limits children to this shape for hit tests as well as for drawing. The mask covers 50 by
    // 50 from (300, 100), so the point (375, 175) is within the spot's 100 by 100 but cut off.
    mask->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    mask->setPos(300, 100);
    auto* spot = mask->addChild("masked", new ShapeClip(box(0, 0, 100, 100), Qt::red));
    scene.addItem(mask);
    std::vector<std::string> tapped;
    spot->onTap = [&](Clip& target) { tapped.push_back(target.name().toStdString()); };
    test::tap(view, {325, 125});
    test::tap(view, {375, 175});  // on the spot, but outside the mask
    EXPECT_EQ(tapped, (std::vector<std::string>{"masked"}));
}

// The clip vanishes halfway through a gesture, with the table's up and the tap still to come. The
// second tap checks that nothing remembered from the first leads back to it.
TEST_F(ClipPointer, AHandlerMayDeleteItsClip) {
    bs1->onPointerUp = [this](Clip&) {
        delete bs1;
        bs1 = nullptr;
    };
    test::tap(view, {50, 50});
    EXPECT_EQ(bs1, nullptr);
    EXPECT_EQ(table->child("bs1"), nullptr);
    test::tap(view, {50, 50});  // nothing there any more
}

// A popup over the table closes when its button is pressed; the finger then lifts over the
// spot beneath, which must not take it as a tap (that would place a chip).
struct ClosingCase {
    const char* what;
    bool deleteOnPress;  // otherwise the popup is only hidden
    QPointF liftAt;
};

class ClipPointerPressClosesItsClip : public ClipPointer, public testing::WithParamInterface<ClosingCase> {};

TEST_P(ClipPointerPressClosesItsClip, TheRestOfTheGestureReachesNothingBeneath) {
    auto* popup = new Clip;
    popup->setName("popup");
    // Covers the whole table and lies on top because it joins the scene later. The popup is not
    // watched, so any log entry must come from the table beneath.
    popup->addChild("ok", new ShapeClip(box(0, 0, 400, 400), Qt::white));
    scene.addItem(popup);
    popup->onPointerDown = [popup, closing = GetParam()](Clip&) {
        if (closing.deleteOnPress) {
            delete popup;
        } else {
            popup->setVisible(false);
        }
    };
    test::press(view, {50, 50});
    test::drag(view, GetParam().liftAt);
    test::release(view, GetParam().liftAt);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();

    test::tap(view, {50, 50});  // the next touch works again
    EXPECT_EQ(log.back(), "tap:table>bs1");
}

// The last case lifts over a different spot from the one pressed, so sliding must not wake the
// clips beneath either.
INSTANTIATE_TEST_SUITE_P(Popups, ClipPointerPressClosesItsClip,
                         testing::Values(ClosingCase{"DeletedLiftedInPlace", true, {50, 50}},
                                         ClosingCase{"HiddenLiftedInPlace", false, {50, 50}},
                                         ClosingCase{"HiddenSlidOntoAnotherSpot", false, {200, 50}}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(ClipPointer, AnOutHandlerMayRemoveWhatTheNextTouchLandsOn) {
    test::tap(view, {50, 50});
    // This replaces bs1's logging handler, so its own out is missing from the log below.
    bs1->onPointerOut = [this](Clip&) {
        delete bs2;
        bs2 = nullptr;
    };
    log.clear();
    test::tap(view, {200, 50});  // bs2 is gone by the time the touch is hit-tested
    EXPECT_EQ(bs2, nullptr);
    // Out is sent before the new target is looked up, which is why the press finds nothing at
    // bs2's place and sends neither over nor down.
    EXPECT_EQ(log, (Log{"out:table>bs1"}));
}

// The rectangle is no clip and covers bs1. Its becoming selected shows that Qt's normal handling
// got the press, and the clips beneath must not hear it as well.
TEST_F(ClipPointer, AnItemOutsideEveryClipOnTopIsLeftToQt) {
    auto* foreign = new QGraphicsRectItem(0, 0, 120, 120);
    foreign->setFlag(QGraphicsItem::ItemIsSelectable);
    scene.addItem(foreign);
    test::tap(view, {50, 50});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(foreign->isSelected());
}

// Only the left button runs phases. Hovering changes just the cursor, which has to go back to the
// arrow once the button clip is left.
TEST_F(ClipPointer, OtherButtonsAndHoveringRunNoPhasesButButtonsShowAHand) {
    bs1->setButtonMode(true);
    test::hover(view, {50, 50});
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    test::hover(view, {300, 150});
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
    test::press(view, {50, 50}, Qt::RightButton);
    test::release(view, {50, 50}, Qt::RightButton);
    EXPECT_TRUE(log.empty());
}

TEST_F(ClipPointer, SceneMouseEventsSentStraightToTheSceneAreRoutedToo) {
    // These events skip the view, so the scene position and buttons that it would fill in are set
    // by hand. The release leaves its held buttons at the default, none.
    QGraphicsSceneMouseEvent pressEvent(QEvent::GraphicsSceneMousePress);
    pressEvent.setScenePos({200, 50});
    pressEvent.setButton(Qt::LeftButton);
    pressEvent.setButtons(Qt::LeftButton);
    QApplication::sendEvent(&scene, &pressEvent);
    QGraphicsSceneMouseEvent releaseEvent(QEvent::GraphicsSceneMouseRelease);
    releaseEvent.setScenePos({200, 50});
    releaseEvent.setButton(Qt::LeftButton);
    QApplication::sendEvent(&scene, &releaseEvent);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "tap:table>bs2");
}

}  // namespace
}  // namespace roulette
