/*
 * Plays results into a GameResult panel and checks where its wheel comes to rest, which ball is
 * shown and what is painted. The fixtures build one visible panel in the shared scene; each test
 * then calls playnumber, lets the fixture's clock run with runFor, and reads the wheel's frame,
 * label or balls. The order matters: right after playnumber the wheel is at its start frame and
 * playing, and only after the run does it stand on the label of the number. The rendering tests go
 * one step further and measure the ball and pocket colour in an image of the scene.
 */
#include "tables/GameResult.h"

#include "tables/BetSpotCatalogue.h"
#include "tables/ResultWheelArt.h"
#include "tables/WheelFrames.h"

#include "PanelFixture.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace roulette::test {
namespace {

class GameResultTest : public PanelFixture {
protected:
    // The scene takes ownership of the panel in addItem, so the raw pointer is never deleted here.
    // initialize leaves a panel hidden, so it has to be made visible after that call; otherwise
    // the balls, as its children, would report themselves invisible too.
    GameResultTest() {
        result = new GameResult(services);
        scene.addItem(result);
        result->initialize();
        result->setVisible(true);
    }

    // Asks for all 37 balls in ascending order, so a comparison with {5} fails both when ball 5 is
    // missing and when an earlier ball is still showing.
    [[nodiscard]] std::vector<int> visibleBalls() const {
        std::vector<int> shown;
        for (int n = 0; n <= 36; ++n) {
            if (result->ball(n)->isVisible()) {
                shown.push_back(n);
            }
        }
        return shown;
    }

    [[nodiscard]] QString stoppedLabel() const { return result->wheel()->currentFrameLabel(); }

    GameResult* result = nullptr;
};

TEST_F(GameResultTest, InitializeLeavesTheWheelStoppedWithoutBallsAndThePanelHidden) {
    // A second panel is needed because the fixture has already made its own visible.
    GameResult unshown(services);
    unshown.initialize();
    EXPECT_FALSE(unshown.isVisible());
    ASSERT_NE(unshown.wheel(), nullptr);
    EXPECT_FALSE(unshown.wheel()->isPlaying());
    EXPECT_EQ(unshown.wheel()->totalFrames(), WheelFrames::kTotalFrames);
    for (int n = 0; n <= 36; ++n) {
        ASSERT_NE(unshown.ball(n), nullptr) << n;
        EXPECT_FALSE(unshown.ball(n)->isVisible()) << n;
        // Ties the two sources of frame positions together: the label "a17" in the wheel must lie
        // on the frame that WheelFrames gives for 17. A shift in either one would stop the wheel
        // on the wrong pocket.
        EXPECT_EQ(unshown.wheel()->frameOfLabel(QStringLiteral("a%1").arg(n)), *WheelFrames::frameOf(n));
    }
}

TEST_F(GameResultTest, ZeroStopsOnItsFrameWithOnlyItsBall) {
    result->playnumber(0);
    // Frame 1 is among the first 20: the turn starts 20 frames before the end.
    EXPECT_EQ(result->wheel()->currentFrame(), WheelFrames::kTotalFrames - WheelFrames::kRunFrames);
    EXPECT_TRUE(result->wheel()->isPlaying());
    runFor(3000);
    EXPECT_FALSE(result->wheel()->isPlaying());
    EXPECT_EQ(stoppedLabel(), QStringLiteral("a0"));
    EXPECT_EQ(visibleBalls(), std::vector<int>{0});
}

TEST_F(GameResultTest, NumberBeyondFrameTwentyTurnsTwentyFrames) {
    // Any number whose frame lies beyond the run length would do. The assertion on the target
    // below guards that choice, so the start frame is a plain subtraction without going round the
    // end of the wheel.
    const int number = BetSpotCatalogue::kWheelOrder[30];
    const int target = *WheelFrames::frameOf(number);
    ASSERT_GT(target, WheelFrames::kRunFrames);
    result->playnumber(number);
    EXPECT_EQ(result->wheel()->currentFrame(), target - WheelFrames::kRunFrames);
    int frames = 0;
    // The handler is copied once the turn has started and is still called from the counter, so
    // whatever it does on each frame goes on. The counter holds references to locals and must
    // therefore not run after the test body ends.
    const auto check = result->wheel()->onEnterFrame;
    result->wheel()->onEnterFrame = [&] {
        ++frames;
        check();
    };
    runFor(3000);
    // The start frame is not counted, only the frames entered after it, so the count equals the
    // distance from start to target.
    EXPECT_EQ(frames, WheelFrames::kRunFrames);
    EXPECT_EQ(result->wheel()->currentFrame(), target);
    EXPECT_FALSE(result->wheel()->isPlaying());
}

class GameResultOutOfRange : public GameResultTest, public testing::WithParamInterface<int> {};

TEST_P(GameResultOutOfRange, OnlyHidesTheBallsAndLeavesTheWheel) {
    // A valid result comes first so that there is a visible ball to hide and a known resting frame
    // to compare with.
    result->playnumber(17);
    runFor(3000);
    const int frame = result->wheel()->currentFrame();
    result->playnumber(GetParam());
    EXPECT_TRUE(visibleBalls().empty());
    EXPECT_FALSE(result->wheel()->isPlaying());
    // Time passes once more because a turn that had been started by mistake would show only when
    // the frame moves.
    runFor(1000);
    EXPECT_EQ(result->wheel()->currentFrame(), frame);
}

// 37 and -1 lie just outside the two ends of 0 to 36; 100 lies far outside.
INSTANTIATE_TEST_SUITE_P(Values, GameResultOutOfRange, testing::Values(37, -1, 100));

TEST_F(GameResultTest, TextThatIsNotANumberOnlyHidesTheBalls) {
    result->playnumber(std::string("26"));
    runFor(3000);
    EXPECT_EQ(stoppedLabel(), QStringLiteral("a26"));
    // The text holds a digit, but not at its start, so it must not be taken for a 5.
    result->playnumber(std::string("x5"));
    EXPECT_TRUE(visibleBalls().empty());
    EXPECT_FALSE(result->wheel()->isPlaying());
}

TEST_F(GameResultTest, SecondResultHidesTheFirstBallBeforeTheWheelTurns) {
    result->playnumber(17);
    runFor(3000);
    result->playnumber(5);
    // No time has run since playnumber(5), so this shows that the balls are exchanged at the start
    // of the turn and not when the wheel stops.
    EXPECT_EQ(visibleBalls(), std::vector<int>{5});
    EXPECT_TRUE(result->wheel()->isPlaying());
    runFor(3000);
    EXPECT_EQ(stoppedLabel(), QStringLiteral("a5"));
    EXPECT_EQ(visibleBalls(), std::vector<int>{5});
}

// Rendering: the ball lies under the marker at the top, in a pocket of the number's colour.
class GameResultRender : public GameResultTest, public testing::WithParamInterface<int> {
protected:
    // Source and target have the same size, so one scene unit is one pixel and scene coordinates
    // can be used to look up pixels. The fill passes none of the colour checks below: red equals
    // green, and its blue of 128 is too bright for black. An unpainted pocket therefore fails.
    QImage render() {
        QImage image(200, 210, QImage::Format_ARGB32);
        image.fill(QColor(0x40, 0x40, 0x80));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(0, 0, 200, 210), QRectF(0, 0, 200, 210));
        return image;
    }
};

TEST_P(GameResultRender, BallLiesInThePocketOfItsNumber) {
    const int number = GetParam();
    result->playnumber(number);
    runFor(3000);
    const QImage image = render();
    ASSERT_TRUE(image.save(QStringLiteral(ROULETTE_BINARY_DIR "/result-wheel-%1.png").arg(number)));

    const QPointF centre = ResultWheelArt::centre();
    // Centroid of the ball's white pixels on the track.
    double sumX = 0;
    double sumY = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double r = std::hypot(x - centre.x(), y - centre.y());
            const QColor pixel = image.pixelColor(x, y);
            // Only nearly white pixels in a ring around the ball's track count, which keeps white
            // print elsewhere on the wheel out of the centroid.
            if (std::abs(r - ResultWheelArt::kBallTrack) < ResultWheelArt::kBallRadius && pixel.red() > 235 &&
                pixel.green() > 235 && pixel.blue() > 235) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    // Has to stop the test here, since a count of zero would be a division by zero in the next
    // step.
    ASSERT_GT(count, 20);
    // Image y grows downwards, so the vertical part is centre minus mean. With x as the first
    // argument the angle is 0 at the top and grows clockwise: a centroid 10 right of and 10 above
    // the centre gives 45 degrees.
    const double angle = std::atan2(sumX / count - centre.x(), centre.y() - sumY / count) * 180 / std::numbers::pi;
    // Half a pocket's width to either side: a pocket spans 360 / kPockets degrees, so a larger
    // angle would put the ball in a neighbouring pocket.
    EXPECT_LT(std::abs(angle), 180.0 / WheelFrames::kPockets) << "ball at " << angle << " degrees";

    // The pocket beside the ball, towards the numbers, has the number's colour.
    const QColor pocket = image.pixelColor(QPointF(centre.x() - 3, centre.y() - 60).toPoint());
    if (number == 0) {
        EXPECT_GT(pocket.green(), pocket.red() + 20) << pocket.name().toStdString();
    } else if (BetSpotCatalogue::isRed(number)) {
        EXPECT_GT(pocket.red(), pocket.green() + 50) << pocket.name().toStdString();
    } else {
        EXPECT_LT(std::max({pocket.red(), pocket.green(), pocket.blue()}), 40) << pocket.name().toStdString();
    }
}

// Each colour branch is reached: 0 is green, 5 and 32 are red, and 10, 17 and 26 are black.
INSTANTIATE_TEST_SUITE_P(Numbers, GameResultRender, testing::Values(0, 17, 26, 32, 5, 10));

}  // namespace
}  // namespace roulette::test
