// The camera's picture of the table as plain values and pixels: where the ball is at each
// moment of a spin, and that the picture shows it in the pocket of the number it lands on.

#include "camera/TablePainter.h"
#include "camera/WheelMotion.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <set>

namespace roulette::studio {
namespace {

using Time = WheelMotion::Time;
using namespace std::chrono_literals;

// The ball's angle on the wheel (relative to the wheel's zero), in [0, 1).
double onWheel(const WheelMotion::Pose& pose) {
    const double relative = pose.ballAngle - pose.wheelAngle;
    return relative - std::floor(relative);
}

// The distance between two angles in turns, the short way round.
double apart(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 1.0);
    return std::min(d, 1.0 - d);
}

TEST(WheelMotion, EveryNumberHasItsOwnPocket) {
    std::set<double> angles;
    for (int number = 0; number <= 36; ++number)
        angles.insert(WheelMotion::pocketAngle(number));
    EXPECT_EQ(angles.size(), 37u);
    EXPECT_EQ(WheelMotion::pocketAngle(0), 0.0);
}

TEST(WheelMotion, BallRestsInItsPocketUntilASpinAndIsGoneAfterACancel) {
    WheelMotion motion;
    const auto before = motion.at(5s);
    EXPECT_TRUE(before.ballShown);
    EXPECT_FALSE(before.rolling);
    EXPECT_NEAR(apart(onWheel(before), WheelMotion::pocketAngle(0)), 0, 1e-9);
    motion.spin(6s);
    const auto rolling = motion.at(7s);
    EXPECT_TRUE(rolling.rolling);
    EXPECT_EQ(rolling.ballRadius, 1);
    motion.cancel(8s);
    EXPECT_FALSE(motion.at(9s).ballShown);
    EXPECT_FALSE(motion.at(9s).rolling);
    EXPECT_FALSE(motion.restTime());
}

struct LandingCase {
    int number;
    Time rolledFor;  // from the launch to the moment the number is known
    Time landing;    // from then to the rest
};

void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.number << " after " << c.rolledFor.count() << " ms, landing " << c.landing.count() << " ms";
}

class WheelMotionLanding : public testing::TestWithParam<LandingCase> {};

TEST_P(WheelMotionLanding, BallSlowsWithoutAJumpIntoThePocketOfTheNumber) {
    const LandingCase c = GetParam();
    WheelMotion motion;
    const Time launch = 10s;
    const Time known = launch + c.rolledFor;
    const Time rest = known + c.landing;
    motion.spin(launch);
    const double freeAngle = motion.at(known).ballAngle;
    motion.land(known, rest, c.number);
    ASSERT_EQ(motion.restTime(), rest);

    if (c.landing > 0ms) {
        EXPECT_NEAR(apart(motion.at(known).ballAngle, freeAngle), 0, 1e-9);
        const auto halfway = motion.at(known + c.landing / 2);
        EXPECT_TRUE(halfway.rolling);
        EXPECT_GT(halfway.ballRadius, 0);
        EXPECT_LT(halfway.ballRadius, 1);
        // The ball does not turn back: it keeps moving against the wheel, as it rolled.
        const double step = onWheel(motion.at(known + c.landing / 2 + 10ms)) - onWheel(halfway);
        EXPECT_LT(std::remainder(step, 1.0), 0);
    }
    for (const Time t : {rest, rest + 1ms, rest + 30s}) {
        const auto pose = motion.at(t);
        EXPECT_FALSE(pose.rolling);
        EXPECT_EQ(pose.ballRadius, 0);
        EXPECT_NEAR(apart(onWheel(pose), WheelMotion::pocketAngle(c.number)), 0, 1e-9) << t.count();
    }
}

INSTANTIATE_TEST_SUITE_P(Landings, WheelMotionLanding,
                         testing::Values(LandingCase{17, 3s, 2s}, LandingCase{0, 0s, 2s}, LandingCase{32, 1s, 150ms},
                                         LandingCase{26, 2s, 0ms}, LandingCase{5, 7s, 40ms}));

struct PocketCase {
    int number;
    QColor pocket;  // the pocket's colour on the wheel
};

void PrintTo(const PocketCase& c, std::ostream* os) {
    *os << c.number;
}

class TablePainterPocket : public testing::TestWithParam<PocketCase> {};

// The ball in the picture lies where the wheel shows the number's pocket, whatever the
// wheel's turn.
TEST_P(TablePainterPocket, BallLiesInThePocketOfItsNumber) {
    const QSize size(640, 480);
    const TablePainter painter(size);
    TableScene scene;
    scene.motion.spin(1s);
    scene.motion.land(2s, 4s, GetParam().number);
    QImage picture(size, QImage::Format_RGB32);
    const Time t = 4s + 333ms;
    painter.paint(picture, scene, t);

    const auto pose = scene.motion.at(t);
    const auto at = [&](double radius) {
        const double a = pose.ballAngle * 2 * std::numbers::pi;
        const QPointF centre = painter.wheelCentre();
        return picture.pixelColor(QPoint(static_cast<int>(std::lround(centre.x() + radius * std::sin(a))),
                                         static_cast<int>(std::lround(centre.y() - radius * std::cos(a)))));
    };
    const double r = painter.wheelRadius();
    const QColor ball = at(r * 0.66);
    EXPECT_GT(ball.lightness(), 200) << ball.name().toStdString();
    const QColor pocket = at(r * 0.74);
    const QColor expected = GetParam().pocket;
    EXPECT_LT(std::abs(pocket.red() - expected.red()) + std::abs(pocket.green() - expected.green()) +
                  std::abs(pocket.blue() - expected.blue()),
              60)
        << pocket.name().toStdString() << " for " << GetParam().number;
}

INSTANTIATE_TEST_SUITE_P(Pockets, TablePainterPocket,
                         testing::Values(PocketCase{0, QColor(0x0f, 0x8a, 0x3c)},
                                         PocketCase{32, QColor(0xc0, 0x1b, 0x1b)},
                                         PocketCase{17, QColor(0x1a, 0x1a, 0x1a)},
                                         PocketCase{3, QColor(0xc0, 0x1b, 0x1b)}));

// Every phase the board says is drawn whole: no word runs to the board's edges, where it would
// be cut (a wide one in a smaller size), and the words are there.
class TableBoardPhase : public testing::TestWithParam<const char*> {};

TEST_P(TableBoardPhase, IsDrawnWholeInsideTheBoard) {
    const TablePainter painter(QSize(640, 480));
    QImage picture(painter.size(), QImage::Format_RGB32);
    TableScene scene;
    scene.gameNumber = QStringLiteral("815");
    scene.phase = QString::fromLatin1(GetParam());
    painter.paint(picture, scene, 0s);
    const QRectF board(640 * 0.07, 480 * 0.375, 640 * 0.17, 480 * 0.16);
    const int top = static_cast<int>(board.top() + board.height() * 0.32);
    const int bottom = static_cast<int>(board.top() + board.height() * 0.54);
    const auto white = [&picture](int x, int y) { return QColor(picture.pixel(x, y)).lightness() > 200; };
    int inside = 0;
    for (int y = top; y < bottom; ++y) {
        EXPECT_FALSE(white(static_cast<int>(std::ceil(board.left())), y)) << "cut at the left, row " << y;
        EXPECT_FALSE(white(static_cast<int>(board.right()) - 1, y)) << "cut at the right, row " << y;
        for (int x = static_cast<int>(board.left()); x < static_cast<int>(board.right()); ++x) {
            inside += white(x, y);
        }
    }
    EXPECT_GT(inside, 20);
}

INSTANTIATE_TEST_SUITE_P(Phases, TableBoardPhase,
                         testing::Values("WELCOME", "PLACE YOUR BETS", "BETS CLOSING", "NO MORE BETS", "GAME CANCELLED",
                                         "17 BLACK"));

}  // namespace
}  // namespace roulette::studio
