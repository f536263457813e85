/*
 * Scrolls a content clip by setting its y to minus `offset`, which setScrollY() keeps between 0
 * and maxScrollY(). The scene's events arrive in eventFilter(), where mouse and touch both feed
 * press(), move() and release(). A press that lands on the pane starts tracking, moves drag the
 * content and collect timed samples, and the release turns the samples into a speed. Above a
 * minimum speed a ticker subscription carries the scroll on through flickFrame() until it is slow
 * enough or the offset stops changing. A new press, a wheel turn or the destructor ends that
 * subscription.
 */
#include "tables/ScrollPane.h"

#include "display/PointerRouter.h"
#include "platform/FrameTicker.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace roulette {

namespace {

constexpr std::int64_t kSampleWindowMs = 100;
constexpr double kMinFlickSpeed = 0.05;  // pixels per millisecond
// The speed is multiplied by this once per millisecond, whatever the frame rate: a 16 ms frame
// keeps about 94 percent, and a flick of 1 pixel per millisecond falls below the minimum after
// about 750 ms.
constexpr double kFrictionPerMs = 0.996;
constexpr double kWheelStep = 48;

}  // namespace

ScrollPane::ScrollPane(FrameTicker& ticker, double width, double height, QGraphicsItem* parent)
    : Clip(parent), frames(ticker), viewWidth(width), viewHeight(height) {
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
}

ScrollPane::~ScrollPane() {
    stopFlick();
}

void ScrollPane::setContent(Clip* content) {
    if (contentClip != nullptr) {
        removeChild(contentClip);
    }
    contentClip = content;
    if (contentClip != nullptr) {
        addChild(contentClip->name().isEmpty() ? QStringLiteral("content") : contentClip->name(), contentClip);
    }
    offset = 0;
    refreshPane();
}

double ScrollPane::maxScrollY() const {
    if (contentClip == nullptr) {
        return 0;
    }
    // Measured from the content's children in its own coordinates, so the present scroll does not
    // affect it. Children ending at 500 in a viewport of 300 give 200; content that fits gives 0.
    const QRectF area = contentClip->childrenBoundingRect();
    return std::max(0.0, area.bottom() - viewHeight);
}

void ScrollPane::refreshPane() {
    // Setting the same offset again applies the clamp: at 200, with content that now allows 120,
    // the pane moves to 120.
    setScrollY(offset);
}

void ScrollPane::setScrollY(double y) {
    offset = std::clamp(y, 0.0, maxScrollY());
    if (contentClip != nullptr) {
        contentClip->setY(-offset);
    }
}

void ScrollPane::takeGestures() {
    if (QGraphicsScene* current = scene()) {
        // Installing again moves the filter in front of those installed since.
        current->installEventFilter(this);
        watchedScene = current;
    }
}

QRectF ScrollPane::boundingRect() const {
    return {0, 0, viewWidth, viewHeight};
}

void ScrollPane::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

QVariant ScrollPane::itemChange(GraphicsItemChange change, const QVariant& value) {
    // This notice comes before the scene changes, while the old scene can still be released; the
    // one below comes after, when scene() already gives the new one.
    if (change == ItemSceneChange && watchedScene != nullptr) {
        watchedScene->removeEventFilter(this);
        watchedScene = nullptr;
    }
    if (change == ItemSceneHasChanged) {
        takeGestures();
    }
    return Clip::itemChange(change, value);
}

bool ScrollPane::startsHere(QPointF scenePos) const {
    if (!isVisible() || !mapRectToScene(boundingRect()).contains(scenePos)) {
        return false;
    }
    // Only a finger that lands on the pane's own clips: not on a popup above it.
    for (Clip* hit = PointerRouter::hitTest(*scene(), scenePos).target; hit != nullptr;
         hit = dynamic_cast<Clip*>(hit->parentItem())) {
        // The clip hit may lie deep inside the content, so its parents are searched for the pane.
        if (hit == this) {
            return true;
        }
    }
    return false;
}

bool ScrollPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != scene()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseDoubleClick: {  // a quick second press arrives as a double click
            auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                press(mouse->scenePos());
            }
            break;
        }
        case QEvent::GraphicsSceneMouseMove:
            move(static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos());
            break;
        case QEvent::GraphicsSceneMouseRelease: {
            auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                release(mouse->scenePos());
            }
            break;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (touch->points().isEmpty()) {
                break;
            }
            // One finger steers the pane: further touch points are ignored.
            const QPointF at = touch->points().first().scenePosition();
            if (event->type() == QEvent::TouchBegin) {
                press(at);
            } else if (event->type() == QEvent::TouchUpdate) {
                move(at);
            } else {
                release(at);
            }
            break;
        }
        case QEvent::GraphicsSceneWheel: {
            auto* wheel = static_cast<QGraphicsSceneWheelEvent*>(event);
            if (startsHere(wheel->scenePos())) {
                stopFlick();
                // A notch is 120 units and scrolls 48 pixels; turning away from the user is
                // positive and moves towards the top, from 100 to 52. Unlike presses and touches,
                // a wheel turn over the pane is consumed here.
                setScrollY(offset - wheel->delta() / 120.0 * kWheelStep);
                wheel->accept();
                return true;
            }
            break;
        }
        default:
            break;
    }
    return false;
}

bool ScrollPane::claimPress() {
    const bool unclaimed = unclaimedPress;
    unclaimedPress = false;
    return unclaimed;
}

void ScrollPane::press(QPointF scenePos) {
    tracking = startsHere(scenePos);
    // A press elsewhere also withdraws an unclaimed one. It leaves `dragged` and the positions of
    // the previous gesture in place, so a clip needs claimPress() to know that they are current.
    unclaimedPress = tracking;
    if (!tracking) {
        return;
    }
    stopFlick();
    dragged = false;
    pressAt = scenePos;
    lastAt = scenePos;
    // Drags are measured from this offset rather than from move to move. Starting at 30, a finger
    // 50 down is held at 0, and back at 20 down it gives 10, so the content stays under the
    // finger.
    pressOffset = offset;
    samples.clear();
    samples.push_back({frames.clock().nowMs(), scenePos.y()});
}

void ScrollPane::move(QPointF scenePos) {
    if (!tracking) {
        return;
    }
    lastAt = scenePos;
    const double dy = scenePos.y() - pressAt.y();
    // Once set, this holds until the next press on the pane, so a finger that returns to its start
    // still counts as dragging. Sideways movement does not count.
    if (!dragged && std::abs(dy) > kDragThreshold) {
        dragged = true;
    }
    if (dragged) {
        setScrollY(pressOffset - dy);
    }
    const std::int64_t now = frames.clock().nowMs();
    samples.push_back({now, scenePos.y()});
    // Old samples go, but two remain so that a speed can be formed. After a long rest these are
    // the last move and the release, whose small distance over a long time gives almost no speed.
    while (samples.size() > 2 && now - samples.front().atMs > kSampleWindowMs) {
        samples.pop_front();
    }
}

void ScrollPane::release(QPointF scenePos) {
    if (!tracking) {
        return;
    }
    // The lifting position counts as a last move, so it can still start a drag and it supplies the
    // final sample.
    move(scenePos);
    tracking = false;
    if (!dragged || samples.size() < 2) {
        return;
    }
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    const std::int64_t span = last.atMs - first.atMs;
    // Samples within the same millisecond have no speed and would divide by zero. Otherwise a
    // finger that rose 60 pixels in 80 ms flicks at 0.75 pixels per millisecond towards the end of
    // the content.
    if (span <= 0 || frames.clock().nowMs() - last.atMs > kSampleWindowMs) {
        return;
    }
    // The finger moving down scrolls the content back towards its top.
    startFlick(-(last.y - first.y) / static_cast<double>(span));
}

void ScrollPane::startFlick(double pixelsPerMs) {
    // Ends a running flick first, so there is one subscription at a time; it also zeroes
    // `velocity`, so the new speed is set afterwards.
    stopFlick();
    if (std::abs(pixelsPerMs) < kMinFlickSpeed) {
        return;
    }
    velocity = pixelsPerMs;
    lastFrameMs = frames.clock().nowMs();
    flickSubscription = frames.subscribe(lifetime.token(), [this](std::int64_t nowMs) { flickFrame(nowMs); });
}

void ScrollPane::stopFlick() {
    // An id of 0 means no subscription, which makes a repeated call harmless.
    if (flickSubscription != 0) {
        frames.unsubscribe(flickSubscription);
        flickSubscription = 0;
    }
    velocity = 0;
}

void ScrollPane::flickFrame(std::int64_t nowMs) {
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - lastFrameMs));
    lastFrameMs = nowMs;
    const double before = offset;
    setScrollY(offset + velocity * elapsed);
    velocity *= std::pow(kFrictionPerMs, elapsed);
    // An offset that did not change means the clamp held it at an end. A frame without elapsed
    // time moves nothing either, so it must not count as one.
    const bool atEnd = offset == before && elapsed > 0;
    if (std::abs(velocity) < kMinFlickSpeed || atEnd) {
        stopFlick();
    }
}

}  // namespace roulette
