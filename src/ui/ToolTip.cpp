/*
 * Places a small label beside a target and runs its fades. showTip measures the text, works out a
 * position from the two modes, has `placed` move it inside the allowed area and off the one to
 * keep clear of, then redraws the background to fit and starts the fade-in. targetName holds the
 * target being served and makes repeated calls for it do nothing until hideTip, or the end of a
 * fade-in with fade away, clears it.
 */
#include "ui/ToolTip.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/Tween.h"
#include "ui/ScreenReport.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace roulette {

namespace {

TextFormat tipFormat() {
    TextFormat format;
    format.size = 10;
    format.bold = true;
    format.color = 0x000000;
    return format;
}

// The room between a tip and the area it keeps clear of.
constexpr double kClearGap = 6;

// Size of an item and its children in its parent's coordinates.
QSizeF sizeInParent(const QGraphicsItem& item) {
    // Mapping to the parent counts the item's own scale: a target 50 wide at scale 2 measures 100.
    return item.mapRectToParent(item.boundingRect() | item.childrenBoundingRect()).size();
}

}  // namespace

ToolTip::ToolTip(FrameTicker& ticker, QGraphicsItem* parent) : Clip(parent), frames(ticker) {
    setMouseEnabled(false);
    setMouseChildren(false);
    background = addChild(QStringLiteral("bg"), new ShapeClip);
    background->setMouseEnabled(false);
    field = addChild(QStringLiteral("text"), new TextField(QString(), tipFormat()));
    field->setX(1);
    setVisible(false);
}

void ToolTip::showTip(const QString& text, const QGraphicsItem& target, const QString& verticalMode,
                      const QString& horizontalMode, double horizontalOffset, double verticalOffset,
                      double delaySeconds, bool fadeAway, bool multiline, double width) {
    const QString name = Clip::nameOf(target);
    // Targets are told apart by name alone, so two with the same name count as one.
    if (targetName == name) {
        return;
    }
    targetName = name;
    // A fade left from the last tip would go on writing its opacity over the 0 set next.
    Tween::stop(*this, "opacity");
    setOpacity(0);
    setVisible(true);

    field->setFormat(tipFormat());
    field->setMultiline(multiline);
    field->setFieldWidth(multiline ? width : 0);
    field->setText(text);

    const QSizeF targetSize = sizeInParent(target);
    const double targetX = target.x();
    const double targetY = target.y();
    const double tipWidth = (field->x() + field->textWidth()) * scale();
    const double tipHeight = field->textHeight() * scale();

    // A target at x 100, 80 wide, and a tip 61 wide start at 100 + (80 - 61) / 2 = 109.5.
    double x = targetX + (targetSize.width() - tipWidth) / 2;
    double y = targetY - tipHeight;
    if (verticalMode == QLatin1String("top")) {
        y = targetY - tipHeight - verticalOffset;
    } else if (verticalMode == QLatin1String("bottom")) {
        y = targetY + targetSize.height() + verticalOffset;
    } else if (verticalMode == QLatin1String("middle")) {
        y = targetY + targetSize.height() / 2 + verticalOffset;
    } else if (verticalMode == QLatin1String("absolute")) {
        y = verticalOffset;
    }
    if (horizontalMode == QLatin1String("left")) {
        x = targetX - tipWidth - horizontalOffset;
    } else if (horizontalMode == QLatin1String("right")) {
        x = targetX + targetSize.width() + horizontalOffset;
    } else if (horizontalMode == QLatin1String("center")) {
        x = targetX + (targetSize.width() - tipWidth) / 2 + horizontalOffset;
    } else if (horizontalMode == QLatin1String("absolute")) {
        x = horizontalOffset;
    }
    // The drawn size: the background reaches 2 past the text on the right and 1 below it.
    const QSizeF drawn((field->x() + field->textWidth() + 2) * scale(), (field->textHeight() + 1) * scale());
    setPos(placed(QPointF(x, y), drawn));

    QLinearGradient gradient(0, 0, 0, field->textHeight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(0xCC, 0xCC, 0xCC));
    // Built without the scale, unlike `drawn` above, because the tip's own scale applies to its
    // children.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, field->x() + field->textWidth() + 2, field->textHeight() + 1), 1, 1);
    background->clear();
    background->addPath(shape, QBrush(gradient));

    TweenOptions fadeIn;
    // Negative delays count as none, and 0.25 s becomes 250 ms.
    fadeIn.delay = std::chrono::milliseconds(std::lround(std::max(0.0, delaySeconds) * 1000));
    if (fadeAway) {
        fadeIn.onComplete = [this] {
            // From here the same target can bring up a tip again while this one waits or fades
            // out. Without fadeAway, only hideTip or a tip for another target releases it.
            targetName.reset();
            TweenOptions fadeOut;
            fadeOut.delay = std::chrono::milliseconds(kPauseMs);
            Tween::to(frames, *this, "opacity", 0, std::chrono::milliseconds(kFadeOutMs), fadeOut);
        };
    }
    Tween::to(frames, *this, "opacity", kShownOpacity, std::chrono::milliseconds(kFadeInMs), fadeIn);
    // Reported at the call, while the tip is still transparent and its delay may be running.
    reportTip(text);
}

QRectF ToolTip::fromScene(const QRectF& sceneArea) const {
    return parentItem() != nullptr ? parentItem()->mapRectFromScene(sceneArea) : sceneArea;
}

QPointF ToolTip::placed(QPointF wanted, QSizeF size) const {
    const QRectF bounds = inside.isEmpty() ? QRectF() : fromScene(inside);
    const auto keptInside = [&bounds, size](QPointF at) {
        if (bounds.isEmpty()) {
            return at;
        }
        // A tip 100 wide wanted at 450 within 0 to 480 moves to 380. The inner max keeps the upper
        // limit from falling below the lower one, which std::clamp forbids; a tip wider than the
        // area sits at its left edge.
        at.setX(std::clamp(at.x(), bounds.left(), std::max(bounds.left(), bounds.right() - size.width())));
        at.setY(std::clamp(at.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() - size.height())));
        return at;
    };
    const QPointF at = keptInside(wanted);
    const QRectF avoid = clearOf ? clearOf() : QRectF();
    if (avoid.isEmpty()) {
        return at;
    }
    const QRectF area = fromScene(avoid);
    if (!QRectF(at, size).intersects(area)) {
        return at;
    }
    // Beside it on its right at the same height first, then below it, then above it.
    for (const QPointF candidate :
         {QPointF(area.right() + kClearGap, at.y()), QPointF(at.x(), area.bottom() + kClearGap),
          QPointF(at.x(), area.top() - kClearGap - size.height())}) {
        // Moving a candidate inside can push it back over the area, hence the second test: with
        // the area's right edge at 470 and bounds ending at 480, a tip 100 wide goes from 476 to
        // 380.
        const QPointF moved = keptInside(candidate);
        if (!QRectF(moved, size).intersects(area)) {
            return moved;
        }
    }
    // No side has room, so staying inside wins over staying clear.
    return at;
}

void ToolTip::updateTip(const QString& text) {
    field->setText(text);
    reportTip(text);
}

void ToolTip::hideTip() {
    targetName.reset();
    // Otherwise a fade-in still waiting or running would go on behind the hidden tip and, with
    // fade away, start the fade-out.
    Tween::stop(*this, "opacity");
    setVisible(false);
}

QString ToolTip::text() const {
    return field->text();
}

void ToolTip::reportTip(const QString& text) const {
    if (screenReport != nullptr) {
        screenReport->tip(text.toStdString());
    }
}
}  // namespace roulette
