/*
 * Paints one picture of the table from a scene and a time. The constructor draws the wheel once
 * into an image of its own, and paint() turns that image by the angle the motion gives for the
 * time, then adds the ball and the board. Sizes are fractions of the picture or of the wheel, so
 * the layout holds at any resolution. Angles are counted in turns clockwise from the top, for the
 * pockets and the ball alike.
 */
#include "camera/TablePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace roulette::studio {

namespace {

const QColor kFelt(0x0b, 0x5d, 0x2a);
const QColor kWood(0x5a, 0x32, 0x14);
const QColor kRed(0xc0, 0x1b, 0x1b);
const QColor kBlack(0x1a, 0x1a, 0x1a);
const QColor kGreen(0x0f, 0x8a, 0x3c);
const QColor kGold(0xd8, 0xb4, 0x4a);

bool isRed(int number) {
    static constexpr int kReds[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    return std::find(std::begin(kReds), std::end(kReds), number) != std::end(kReds);
}

QColor pocketColour(int number) {
    // Handled first, since isRed() is false for 0 and would make it black.
    if (number == 0)
        return kGreen;
    return isRed(number) ? kRed : kBlack;
}

// A point at `radius` from the centre, `turns` clockwise from the top.
QPointF onCircle(QPointF centre, double radius, double turns) {
    // The y axis points down, hence the minus for the cosine: 0 turns is straight above the
    // centre, 0.25 to its right.
    const double a = turns * 2 * std::numbers::pi;
    return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

// Built from the outside in, each layer covering part of the one before. The transparent corners
// let the felt show through when the square image is turned.
QImage drawWheel(int diameter) {
    QImage image(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(diameter / 2.0, diameter / 2.0);
    const double outer = diameter / 2.0;
    // Only helps to place the numbers, halfway between 0.78 and 0.9 of the radius; the coloured
    // pockets themselves reach from 0.58 to 0.9.
    const double pocketOuter = outer * 0.78;
    const double pocketInner = outer * 0.58;
    p.setPen(Qt::NoPen);
    p.setBrush(kWood);
    p.drawEllipse(c, outer, outer);
    p.setBrush(QColor(0x3a, 0x20, 0x0c));
    p.drawEllipse(c, outer * 0.92, outer * 0.92);
    const int count = static_cast<int>(WheelMotion::kPockets.size());
    // Half a pocket's width in turns: with 37 pockets, 1/74. Each pocket spans its middle plus and
    // minus this, so neighbours share an edge and the first is centred at the top.
    const double half = 0.5 / count;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(8, diameter / 26));
    font.setBold(true);
    p.setFont(font);
    for (int i = 0; i < count; ++i) {
        const int number = WheelMotion::kPockets[static_cast<std::size_t>(i)];
        const double mid = static_cast<double>(i) / count;
        QPainterPath pocket;
        pocket.moveTo(onCircle(c, pocketInner, mid - half));
        pocket.lineTo(onCircle(c, outer * 0.9, mid - half));
        pocket.lineTo(onCircle(c, outer * 0.9, mid + half));
        pocket.lineTo(onCircle(c, pocketInner, mid + half));
        pocket.closeSubpath();
        p.setBrush(pocketColour(number));
        p.setPen(QPen(kGold, 1));
        p.drawPath(pocket);
        // Moves the origin to the number's place and turns it with the pocket, so the digits stand
        // with their tops to the rim. Restored afterwards, because the next pocket is again laid
        // out from the wheel's centre.
        p.save();
        p.translate(onCircle(c, (outer * 0.9 + pocketOuter) / 2, mid));
        p.rotate(mid * 360);
        p.setPen(Qt::white);
        const QRectF box(-outer * 0.08, -outer * 0.06, outer * 0.16, outer * 0.12);
        p.drawText(box, Qt::AlignCenter, QString::number(number));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7a, 0x4a, 0x1e));
    // Painted after the pockets: their inner edges are straight lines that cut slightly inside
    // this circle, and the disc covers them with a round edge.
    p.drawEllipse(c, pocketInner, pocketInner);
    p.setBrush(kGold);
    p.drawEllipse(c, outer * 0.12, outer * 0.12);
    p.setPen(QPen(kGold, std::max(2.0, outer * 0.03)));
    for (int spoke = 0; spoke < 4; ++spoke) {
        p.drawLine(onCircle(c, outer * 0.12, spoke * 0.25), onCircle(c, pocketInner * 0.9, spoke * 0.25));
    }
    return image;
}

}  // namespace

// The wheel is limited by height or width, whichever is tighter: 1280 x 720 gives min(504, 665) =
// 504. The members are initialised in the order the class declares them, so wheelDiameter has to
// stay ahead of wheel.
TablePainter::TablePainter(QSize size)
    : pictureSize(size),
      wheelDiameter(std::min(size.height() * 70 / 100, size.width() * 52 / 100)),
      wheel(drawWheel(wheelDiameter)) {}

void TablePainter::paint(QImage& picture, const TableScene& scene, WheelMotion::Time t) const {
    // Covers every pixel, so the caller may pass an image that has not been filled.
    picture.fill(kFelt);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const WheelMotion::Pose pose = scene.motion.at(t);
    const double radius = wheelRadius();
    const QPointF centre = wheelCentre();

    p.save();
    // With the origin at the wheel's centre, the turn happens about that point; the image is then
    // drawn from (-radius, -radius) to put its own centre there.
    p.translate(centre);
    p.rotate(pose.wheelAngle * 360);
    p.drawImage(QPointF(-radius, -radius), wheel);
    p.restore();

    if (pose.ballShown) {
        // The track lies just inside the rim, the pockets' floor just inside the numbers.
        const double trackRadius = radius * 0.86;
        const double pocketRadius = radius * 0.66;
        // ballRadius runs from 0 in the pocket to 1 on the track; 0.5 puts the ball at 0.76 of the
        // wheel's radius.
        const double r = pocketRadius + (trackRadius - pocketRadius) * pose.ballRadius;
        const double ball = std::max(3.0, radius * 0.045);
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
        p.setBrush(QColor(0xf4, 0xf4, 0xf0));
        // Drawn after the wheel's rotation was undone, so ballAngle is an angle in the picture and
        // not relative to the turning wheel.
        p.drawEllipse(onCircle(centre, r, pose.ballAngle), ball, ball);
    }

    // The board at the left edge, beside the wheel: a narrow band below the corner where the
    // client shows its result wheel and above the place where it docks its betting options, so
    // that the player's panels never lie over the board's words.
    const QRectF board(pictureSize.width() * 0.07, pictureSize.height() * 0.375, pictureSize.width() * 0.17,
                       pictureSize.height() * 0.16);
    // The two lines take 0.32 and 0.22 of the board's height, and the number's tile gets the
    // remaining 0.46 less a gap of 2 pixels.
    const double gameLine = board.height() * 0.32;
    const double phaseLine = board.height() * 0.22;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(8, static_cast<int>(gameLine * 0.8)));
    p.setFont(font);
    p.setPen(Qt::white);
    const QString game = scene.gameNumber.isEmpty() ? QString() : QStringLiteral("GAME ") + scene.gameNumber;
    p.drawText(QRectF(board.left(), board.top(), board.width(), gameLine), Qt::AlignCenter, game);
    // The phase whole on the board: a long one ("GAME CANCELLED") in a smaller size.
    int phaseSize = std::max(6, static_cast<int>(phaseLine * 0.75));
    font.setPixelSize(phaseSize);
    // Shrinks a pixel at a time until the text fits 0.94 of the board's width. At 6 pixels it
    // stops even if the text is still wider, so the loop always ends.
    while (phaseSize > 6 && QFontMetricsF(font).horizontalAdvance(scene.phase) > board.width() * 0.94) {
        font.setPixelSize(--phaseSize);
    }
    p.setFont(font);
    p.drawText(QRectF(board.left(), board.top() + gameLine, board.width(), phaseLine), Qt::AlignCenter, scene.phase);
    // Tests whether there is a number at all, not its value, so a 0 gets its green tile. Until the
    // first result the space stays empty.
    if (scene.lastNumber) {
        // A square as high as the space left under the two lines: in a picture 720 high the board
        // is 115.2 high, which leaves about 51 pixels.
        const double side = board.bottom() - (board.top() + gameLine + phaseLine) - 2;
        const QRectF tile(board.center().x() - side / 2, board.bottom() - side, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(pocketColour(*scene.lastNumber));
        p.drawRoundedRect(tile, side * 0.1, side * 0.1);
        font.setPixelSize(static_cast<int>(side * 0.55));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(tile, Qt::AlignCenter, QString::number(*scene.lastNumber));
    }
}

}  // namespace roulette::studio
