/*
 * Fits a scene of fixed design size into the window and turns raw input into callbacks. Setting
 * the stage size and resizing the window both end in fitStage(), which picks the scale, centres
 * the scene and makes room in the pixmap cache. Touch events feed the two-finger tracker on their
 * way to the base class, and a right click that stays in place ends in the same callback.
 * Screenshots bypass the window and render the scene at its design size.
 */
#include "display/StageView.h"

#include "display/Clip.h"
#include "platform/FrameTicker.h"

#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QTouchEvent>

#include <algorithm>

namespace roulette {

namespace {

// A right click that moved farther than this is a drag, not the two-finger stand-in.
constexpr int kRightClickTravel = 8;
// Stage-sized pictures the pixmap cache has room for.
constexpr double kCachedStages = 4;

}  // namespace

StageView::StageView(FrameTicker& ticker, QWidget* parent)
    : QGraphicsView(parent), stageScene(new QGraphicsScene(this)) {
    Clip::setSceneFrameTicker(*stageScene, &ticker);
    stageScene->setBackgroundBrush(Qt::black);
    // Touches walk the item tree (PointerRouter) and a frame draws the top-level items; an index
    // would only make every frame look up each of the thousands of items it holds.
    stageScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(stageScene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignCenter);
    setBackgroundBrush(Qt::black);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setMouseTracking(true);  // for the hand over buttons
    setWindowTitle(QStringLiteral("Roulette"));
    // Comes last because it sets the scene's rectangle and fits the view, so the scene must
    // already be in place.
    setStageSize(kDefaultWidth, kDefaultHeight);
}

void StageView::setStageSize(double width, double height) {
    // At least 1 in each direction, since fitStage() divides by both.
    designSize = QSizeF(std::max(1.0, width), std::max(1.0, height));
    stageScene->setSceneRect(QRectF(QPointF(0, 0), designSize));
    fitStage();
}

double StageView::stageScale() const {
    // fitStage() scales both axes alike and never rotates, so the horizontal factor is the whole
    // scale.
    return transform().m11();
}

void StageView::fitStage() {
    const QSizeF area = viewport()->size();
    // The tighter direction decides: a 768 × 1024 stage in a 1536 × 1536 viewport gets min(2, 1.5)
    // = 1.5 and covers 1152 × 1536.
    const double scale = std::min(area.width() / designSize.width(), area.height() / designSize.height());
    // An empty viewport gives 0; the last transform stays until a resize brings a real size.
    if (scale <= 0) {
        return;
    }
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(stageScene->sceneRect().center());
    // Items drawn through their device cache keep their pictures in Qt's pixmap cache; when
    // those pictures outgrow it, every frame draws them again. Room for a few stages' worth at
    // the window's scale holds them all.
    const double stagePixels = designSize.width() * designSize.height() * scale * scale;
    // Four bytes a pixel, in KiB: the default stage at scale 1 needs 768 × 1024 × 4 × 4 / 1024 =
    // 12288. The limit is only ever raised, as the cache is shared by the whole application.
    const int neededKiB = static_cast<int>(stagePixels * kCachedStages * 4 / 1024);
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), neededKiB));
}

void StageView::present(bool headless) {
    if (headless) {
        return;
    }
    QSizeF window = designSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSizeF room = QSizeF(screen->availableGeometry().size()) * 0.9;
        // Bounding the room by the design size keeps the window from growing past it. With 1920 ×
        // 1040 available, the room is 1728 × 936, bounded to 768 × 936, and the window becomes 702
        // × 936.
        window = designSize.scaled(room.boundedTo(designSize), Qt::KeepAspectRatio);
    }
    resize(window.toSize());
    show();
}

QImage StageView::renderStage() const {
    QImage image(designSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    stageScene->render(&painter, QRectF(QPointF(0, 0), designSize), stageScene->sceneRect(), Qt::IgnoreAspectRatio);
    painter.end();
    return image;
}

bool StageView::saveScreenshot(const QString& path) const {
    return renderStage().save(path, "PNG");
}

void StageView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    fitStage();
}

bool StageView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            const auto* touch = static_cast<QTouchEvent*>(event);
            if (event->type() == QEvent::TouchBegin) {
                // A new touch sequence starts with no fingers left over from the one before.
                twoFingers.reset();
            }
            bool tapped = false;
            for (const QEventPoint& point : touch->points()) {
                const QPointF at = point.position();
                switch (point.state()) {
                    case QEventPoint::Pressed:
                        twoFingers.press(point.id(), at.x(), at.y(), static_cast<std::int64_t>(touch->timestamp()));
                        break;
                    case QEventPoint::Updated:
                        twoFingers.move(point.id(), at.x(), at.y());
                        break;
                    case QEventPoint::Released:
                        // release() stands before the || so that it runs for each lifted finger,
                        // even when an earlier one in the same event already completed the tap.
                        tapped = twoFingers.release(point.id(), at.x(), at.y(),
                                                    static_cast<std::int64_t>(touch->timestamp())) ||
                                 tapped;
                        break;
                    default:
                        break;
                }
            }
            const bool handled = QGraphicsView::viewportEvent(event);
            // Reported after the base class has had the event, so the scene sees the fingers lift
            // before the callback acts.
            if (tapped) {
                reportTwoFingerTap();
            }
            return handled;
        }
        case QEvent::TouchCancel:
            twoFingers.reset();
            return QGraphicsView::viewportEvent(event);
        default:
            return QGraphicsView::viewportEvent(event);
    }
}

void StageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        rightPressed = true;
        rightPressAt = event->position().toPoint();
    }
    QGraphicsView::mousePressEvent(event);
}

void StageView::mouseReleaseEvent(QMouseEvent* event) {
    // Horizontal and vertical travel are added: 5 and 3 pixels make 8 and still count as a click,
    // 5 and 4 make a drag.
    const bool rightClick = event->button() == Qt::RightButton && rightPressed &&
                            (event->position().toPoint() - rightPressAt).manhattanLength() <= kRightClickTravel;
    if (event->button() == Qt::RightButton) {
        rightPressed = false;
    }
    QGraphicsView::mouseReleaseEvent(event);
    if (rightClick) {
        reportTwoFingerTap();
    }
}

void StageView::keyPressEvent(QKeyEvent* event) {
    if (onKeyPress && onKeyPress(*event)) {
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void StageView::reportTwoFingerTap() {
    if (onTwoFingerTap) {
        // Called through a copy, so a callback that replaces or clears onTwoFingerTap does not
        // destroy the function while it runs.
        const auto callback = onTwoFingerTap;
        callback();
    }
}

}  // namespace roulette
