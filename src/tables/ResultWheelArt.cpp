/*
 * Builds the result wheel from vector paths, all laid out around the origin with angles running
 * clockwise from the top. disc() stacks the rim, the pocket rings, the numbers and the hub;
 * balls() makes one ball per number at the same pocket angles. create() hangs both under the
 * turning clip, so they move as one, and adds the marker outside it, so it stays still.
 */
#include "tables/ResultWheelArt.h"

#include "display/ShapeClip.h"
#include "display/TextFormat.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/WheelFrames.h"
#include "tables/WheelTurn.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace roulette {

namespace {

// Radii from the centre outwards: cone 30, pockets 40 to 64, numbers 64 to 84, rim 90. A ball on
// its track of 50 with radius 5 covers 45 to 55 and so stays inside the pocket ring.
constexpr double kRim = ResultWheelArt::kSize / 2;
constexpr double kNumbersOuter = kRim - 6;
constexpr double kNumbersInner = kNumbersOuter - 20;
constexpr double kPocketsInner = 40;
constexpr double kCone = 30;

const QColor kRed(0xc8, 0x10, 0x1a);
const QColor kBlack(0x14, 0x14, 0x14);
const QColor kGreen(0x0a, 0x8a, 0x2a);
const QColor kGold(0xd4, 0xaf, 0x37);

// A point at `radius` from the centre, `degrees` clockwise from the top.
QPointF polar(double radius, double degrees) {
    // The y axis points down, hence the minus sign: 0 degrees gives (0, -radius) and 90 degrees
    // gives (radius, 0).
    const double a = degrees * std::numbers::pi / 180.0;
    return {radius * std::sin(a), -radius * std::cos(a)};
}

QPainterPath ringSector(double inner, double outer, double from, double to) {
    constexpr int kSteps = 6;
    QPainterPath path(polar(outer, from));
    for (int i = 1; i <= kSteps; ++i) {
        path.lineTo(polar(outer, from + (to - from) * i / kSteps));
    }
    for (int i = kSteps; i >= 0; --i) {
        path.lineTo(polar(inner, from + (to - from) * i / kSteps));
    }
    path.closeSubpath();
    return path;
}

QPainterPath circle(double radius) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), radius, radius);
    return path;
}

QColor pocketColour(int number) {
    // Zero is settled first, since the choice below knows just red and black.
    if (number == 0) {
        return kGreen;
    }
    return BetSpotCatalogue::isRed(number) ? kRed : kBlack;
}

// The number upright when its pocket is at the top, centred in the band of numbers.
QPainterPath numberPath(int number, double angle) {
    QFont font(kTypeface);
    font.setPixelSize(10);
    font.setBold(true);
    const QString text = QString::number(number);
    const QFontMetricsF metrics(font);
    QPainterPath glyphs;
    // addText() takes the left end of the baseline, so half the width to the left and half the
    // capital height down centres the digits on the origin.
    glyphs.addText(QPointF(-metrics.horizontalAdvance(text) / 2, metrics.capHeight() / 2), font, text);
    QTransform place;
    // The transform called last acts first on the points: the digits move up to radius 74, the
    // middle of the number band, and then turn about the wheel's centre. Swapping the calls would
    // spin them in place and leave them all at the top.
    place.rotate(angle);
    place.translate(0, -(kNumbersInner + kNumbersOuter) / 2);
    return place.map(glyphs);
}

ShapeClip* disc() {
    auto* art = new ShapeClip;
    art->addPath(circle(kRim), QBrush(QColor(0x5a, 0x32, 0x14)), QPen(kGold, 2));
    // Half a pocket, 180 / 37 or about 4.86 degrees, to either side of its middle angle, so
    // neighbouring sectors meet without a gap.
    const double half = 180.0 / WheelFrames::kPockets;
    for (int position = 0; position < WheelFrames::kPockets; ++position) {
        const int number = BetSpotCatalogue::kWheelOrder[static_cast<std::size_t>(position)];
        const double angle = WheelFrames::pocketAngle(position);
        const QColor colour = pocketColour(number);
        art->addPath(ringSector(kNumbersInner, kNumbersOuter, angle - half, angle + half), QBrush(colour),
                     QPen(kGold, 0.8));
        art->addPath(ringSector(kPocketsInner, kNumbersInner, angle - half, angle + half), QBrush(colour.darker(140)),
                     QPen(QColor(0xc0, 0xc0, 0xc0), 0.8));
        art->addPath(numberPath(number, angle), QBrush(Qt::white));
    }
    art->addPath(circle(kPocketsInner), QBrush(QColor(0x8a, 0x5a, 0x2a)), QPen(kGold, 1.5));
    art->addPath(circle(kCone), QBrush(QColor(0xa8, 0x78, 0x3c)), QPen(kGold, 1));
    QPainterPath turret;
    // Every pass adds an upright arm from y -26 to 0 and turns all arms so far by 90 degrees;
    // after four passes they form a cross.
    for (int arm = 0; arm < 4; ++arm) {
        turret.addRect(QRectF(-2, -kCone + 4, 4, kCone - 4));
        turret = QTransform().rotate(90).map(turret);
    }
    art->addPath(turret, QBrush(kGold));
    art->addPath(circle(7), QBrush(kGold), QPen(QColor(0x80, 0x60, 0x10), 1));
    return art;
}

Clip* balls() {
    auto* roll = new Clip;
    for (int number = 0; number <= 36; ++number) {
        // The position is dereferenced unchecked, so the catalogue must place every number from 0
        // to 36 on the wheel.
        const double angle = WheelFrames::pocketAngle(*BetSpotCatalogue::wheelPosition(number));
        QPainterPath ball;
        ball.addEllipse(polar(ResultWheelArt::kBallTrack, angle), ResultWheelArt::kBallRadius,
                        ResultWheelArt::kBallRadius);
        roll->addChild(QStringLiteral("a%1").arg(number),
                       new ShapeClip(ball, QBrush(Qt::white), QPen(QColor(0x90, 0x90, 0x90), 0.8)));
    }
    return roll;
}

}  // namespace

QPointF ResultWheelArt::centre() {
    return {kRim, kMarkerHeight + kRim};
}

Clip* ResultWheelArt::create() {
    auto* graphic = new Clip;
    graphic->setName(QStringLiteral("MGameResultBG"));
    auto* wheel = graphic->addChild(QStringLiteral("wheel"), new WheelTurn);
    wheel->setPos(centre());
    wheel->addChild(QStringLiteral("disc"), disc());
    wheel->addChild(QStringLiteral("RollWheel"), balls());

    // The wheel's top edge lies at y 12 and the marker's tip at y 20, so it reaches 8 pixels into
    // the wheel, just past the rim into the number band.
    QPainterPath marker;
    marker.moveTo(kRim - 8, 0);
    marker.lineTo(kRim + 8, 0);
    marker.lineTo(kRim, kMarkerHeight + 8);
    marker.closeSubpath();
    graphic->addChild(QStringLiteral("marker"),
                      new ShapeClip(marker, QBrush(kGold), QPen(QColor(0x60, 0x40, 0x00), 1)));
    graphic->setMouseChildren(false);
    graphic->setMouseEnabled(false);
    return graphic;
}

}  // namespace roulette
