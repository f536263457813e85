/*
 * Draws a Countdown as a round dial with a centred number and turns its callbacks into events. The
 * clock holds all the state: the methods pass calls on to it, and its `onChange` leads back to
 * `redraw`, which copies text and colour into the field.
 */
#include "games/CountdownTimer.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>

namespace roulette {

namespace {

constexpr double kDiameter = 54;
constexpr double kTextSize = 30;

}  // namespace

CountdownTimer::CountdownTimer(Platform& platform, QGraphicsItem* parent) : Clip(parent), clock(platform.scheduler) {
    QPainterPath dial;
    dial.addEllipse(QRectF(0, 0, kDiameter, kDiameter));
    addChild(QStringLiteral("bg"),
             new ShapeClip(dial, QBrush(QColor(0x11, 0x11, 0x11)), QPen(QColor(0x66, 0x66, 0x66), 2)));

    TextFormat format;
    format.size = kTextSize;
    format.bold = true;
    format.align = TextAlign::Center;
    field = addChild(QStringLiteral("time"), new TextField(QString(), format));
    field->setFieldWidth(kDiameter);
    setMouseChildren(false);
    setMouseEnabled(false);

    // The callbacks are set after the field exists, since `redraw` uses it without a null test.
    clock.onChange = [this] { redraw(); };
    clock.onEndingSoon = [this] { dispatchEvent(events::kTimeEndingSoon); };
    clock.onOver = [this] { dispatchEvent(events::kTimeOver); };
    // The clock begins at "00" in green and reports only changes, so the first drawing has to be
    // asked for.
    redraw();
}

void CountdownTimer::initialize() {
    clock.initialize();
    redraw();
}

void CountdownTimer::start(int seconds) {
    clock.start(seconds);
}

void CountdownTimer::stopTimer() {
    clock.stopTimer();
}

void CountdownTimer::redraw() {
    TextFormat format = field->format();
    format.color = static_cast<std::uint32_t>(clock.color());
    field->setFormat(format);
    field->setText(QString::fromStdString(clock.text()));
    // Centred from the measured height, so this comes after the format and text are set: a text 34
    // high in the dial of 54 gets y = 10.
    field->setY((kDiameter - field->textHeight()) / 2);
}

}  // namespace roulette
