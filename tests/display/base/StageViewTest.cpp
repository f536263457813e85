/*
 * Exercises StageView from the outside: how it fits the stage into a window, saves a picture,
 * gives clips their ticker, and turns mouse, key and touch input into callbacks. Time comes from a
 * virtual scheduler that drives the ticker handed to the view, so frames run only when a test
 * advances it. Touch tests send events through the native window, which is why their fixture
 * presents the view before doing anything else.
 */
#include "display/StageView.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "platform/FrameTicker.h"
#include "platform/testing/VirtualScheduler.h"

#include "PointerEvents.h"

#include <QtGui/qtestsupport_gui.h>
#include <QBrush>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTouchEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

// A green stage with a white title across it from y 120.
void drawTitledStage(QGraphicsScene& scene) {
    // The scene takes ownership of the root, and the children go with it, so nothing is deleted by
    // hand.
    auto* root = new Clip();
    QPainterPath stage;
    stage.addRect(0, 0, 768, 1024);
    root->addChild(QStringLiteral("bg"), new ShapeClip(stage, QBrush(QColor(0x0b, 0x5e, 0x2f))));
    TextFormat format;
    format.size = 56;
    format.bold = true;
    format.color = 0xFFFFFF;
    format.align = TextAlign::Center;
    auto* title = root->addChild(QStringLiteral("title"), new TextField(QStringLiteral("ROULETTE"), format));
    // Centring works within the field's width, so the field is made as wide as the stage.
    title->setFieldWidth(768);
    title->setPos(0, 120);
    scene.addItem(root);
}

class StageViewTest : public testing::Test {
protected:
    // The order of these members matters: the ticker is built on the scheduler and the view on the
    // ticker, and destruction runs the other way, so the view and its clips go first.
    VirtualScheduler scheduler;
    FrameTicker ticker{scheduler};
    StageView view{ticker};
};

// The expected scale is the smaller of the two window-to-stage ratios. For "Narrow" these are
// 384/768 = 0.5 and 2048/1024 = 2, so 0.5 is used and the spare height is left over.
struct FitCase {
    const char* what;
    double stageWidth;
    double stageHeight;
    int windowWidth;
    int windowHeight;
    double scale;
};

class StageFit : public StageViewTest, public testing::WithParamInterface<FitCase> {};

TEST_P(StageFit, TheWholeStageIsShownCentredWithItsProportions) {
    const FitCase& c = GetParam();
    view.setStageSize(c.stageWidth, c.stageHeight);
    view.present(false);
    view.resize(c.windowWidth, c.windowHeight);
    EXPECT_DOUBLE_EQ(view.stageScale(), c.scale);
    EXPECT_DOUBLE_EQ(view.transform().m22(), c.scale);  // no stretching

    // The mapping to view coordinates rounds to whole pixels, hence the tolerance of 1 below.
    const QRectF shown = view.mapFromScene(QRectF(0, 0, c.stageWidth, c.stageHeight)).boundingRect();
    EXPECT_NEAR(shown.width(), c.stageWidth * c.scale, 1);
    EXPECT_NEAR(shown.height(), c.stageHeight * c.scale, 1);
    // The spare room is split evenly: "Wide" shows 768 of 2000 pixels, which leaves 616 on the
    // left.
    EXPECT_NEAR(shown.left(), (c.windowWidth - shown.width()) / 2, 1);
    EXPECT_NEAR(shown.top(), (c.windowHeight - shown.height()) / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, StageFit,
                         testing::Values(FitCase{"Square", 768, 1024, 1000, 1000, 1000.0 / 1024},
                                         FitCase{"DesignSize", 768, 1024, 768, 1024, 1},
                                         FitCase{"Wide", 768, 1024, 2000, 1024, 1},
                                         FitCase{"Narrow", 768, 1024, 384, 2048, 0.5},
                                         FitCase{"AndroidStage", 480, 800, 960, 800, 1}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(StageViewTest, HeadlessShowsNoWindow) {
    view.present(true);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(StageViewTest, SavesTheStageAsAPngAtDesignSize) {
    drawTitledStage(view.stage());
    view.present(true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("stage.png");
    // Saving works although the view was presented headless, so it does not depend on a visible
    // window.
    ASSERT_TRUE(view.saveScreenshot(path));

    QImage image(path, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(768, 1024));
    const QRgb corner = image.pixel(5, 5);
    // The background has green 94 and red 11, well over the margin of 40; black would give 0
    // against 0 and fail.
    EXPECT_GT(qGreen(corner), qRed(corner) + 40);  // the green baize, not the black outside
    int white = 0;
    for (int y = 120; y < 200; ++y) {
        for (int x = 0; x < 768; ++x) {
            const QRgb p = image.pixel(x, y);
            // The high threshold leaves out most blended edge pixels of the letters, so mainly
            // solid white is counted.
            white += qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 500);  // the title

    // A folder that does not exist is not created; the failure is reported through the return
    // value.
    EXPECT_FALSE(view.saveScreenshot(dir.filePath("missing/folder/stage.png")));
}

TEST_F(StageViewTest, ClipsOnTheStagePlayOnItsTicker) {
    auto* clip = new Clip;
    clip->setTotalFrames(5);
    // The clip is given no ticker of its own; being on this view's stage is what connects it.
    view.stage().addItem(clip);
    clip->play();
    EXPECT_TRUE(ticker.active());
    scheduler.advance(100);
    // Frames fall at 33, 67 and 100 ms, so three steps lead from frame 1 to frame 4, still short
    // of the fifth and last.
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST_F(StageViewTest, ARightClickStandsInForTheTwoFingerTap) {
    view.present(false);
    view.resize(768, 1024);
    int taps = 0;
    view.onTwoFingerTap = [&] { ++taps; };
    test::press(view, {100, 100}, Qt::RightButton);
    // A shift of a pixel or two between press and release still counts as a tap.
    test::release(view, {102, 101}, Qt::RightButton);
    EXPECT_EQ(taps, 1);
    test::press(view, {100, 100}, Qt::RightButton);
    test::drag(view, {300, 300}, Qt::RightButton);
    test::release(view, {300, 300}, Qt::RightButton);
    EXPECT_EQ(taps, 1);  // a drag is no tap
    test::tap(view, {100, 100});
    EXPECT_EQ(taps, 1);
}

TEST_F(StageViewTest, KeyPressesGoToTheCallbackFirst) {
    std::vector<int> keys;
    view.onKeyPress = [&](const QKeyEvent& event) {
        keys.push_back(event.key());
        // Returning true marks the key as handled, and the view then accepts the event. For other
        // keys the callback still sees the press but returns false.
        return event.key() == Qt::Key_Escape;
    };
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &back);
    EXPECT_TRUE(back.isAccepted());
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&view, &letter);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_A}));
}

// A touch sequence delivered through the window system's path, as a touch screen would.
class TouchSequence : public QTest::QTouchEventSequence {
public:
    // The last argument turns automatic commit off, so a sequence sends nothing until commit() is
    // called.
    TouchSequence(QWindow* window, QPointingDevice* screen) : QTouchEventSequence(window, screen, false) {}
};

class StageTouch : public StageViewTest {
protected:
    StageTouch() {
        // windowHandle() is null until the native window exists, so the view has to be presented
        // before touches() is used. The size equals the stage, which gives a scale of 1.
        view.present(false);
        view.resize(768, 1024);
        QPainterPath square;
        square.addRect(0, 0, 200, 200);
        spot = new ShapeClip(square, Qt::red);
        spot->setName("spot");
        spot->setPos(100, 100);
        view.stage().addItem(spot);
    }

    // Window coordinates of a stage point.
    QPoint at(double x, double y) const { return view.viewport()->mapTo(&view, view.mapFromScene(QPointF(x, y))); }
    // Starts a new sequence for each step, so a finger that stays down has to be listed again as
    // stationary.
    TouchSequence touches() {
        static QPointingDevice* const screen = QTest::createTouchDevice();  // registered once for the process
        return TouchSequence(view.windowHandle(), screen);
    }

    // Owned by the view's scene; this is only a way to reach it. It covers 100 to 300 on both
    // axes.
    ShapeClip* spot = nullptr;
};

TEST_F(StageTouch, TwoFingersTappedTogetherAreReportedOnce) {
    int taps = 0;
    view.onTwoFingerTap = [&] { ++taps; };
    touches().press(1, at(150, 150)).commit();
    touches().stationary(1).press(2, at(400, 400)).commit();
    // Lifting the first finger is not enough: the tap is reported when the last one leaves, with
    // drifts of one and two pixels tolerated.
    touches().release(1, at(151, 150)).stationary(2).commit();
    EXPECT_EQ(taps, 0);
    touches().release(2, at(400, 402)).commit();
    EXPECT_EQ(taps, 1);
}

TEST_F(StageTouch, OneFingerActsAsThePointer) {
    std::vector<std::string> log;
    spot->onPointerOver = [&](Clip&) { log.push_back("over"); };
    spot->onPointerOut = [&](Clip&) { log.push_back("out"); };
    spot->onPointerUp = [&](Clip&) { log.push_back("up"); };
    int twoFingerTaps = 0;
    view.onTwoFingerTap = [&] { ++twoFingerTaps; };
    // A finger does not hover before it lands, so the press itself has to produce the first
    // "over". Moving to 500,500 leaves the square and 160,160 enters it again.
    touches().press(7, at(150, 150)).commit();
    touches().move(7, at(500, 500)).commit();
    touches().move(7, at(160, 160)).commit();
    touches().release(7, at(160, 160)).commit();
    EXPECT_EQ(log, (std::vector<std::string>{"over", "out", "over", "up"}));
    EXPECT_EQ(twoFingerTaps, 0);
}

}  // namespace
}  // namespace roulette
