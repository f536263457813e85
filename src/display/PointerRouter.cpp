#include "display/PointerRouter.h"

#include "display/Clip.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QTouchEvent>
#include <QWidget>

#include <algorithm>

namespace roulette {

namespace {

bool inChain(const std::vector<QPointer<Clip>>& chain, const Clip* clip) {
    return std::any_of(chain.begin(), chain.end(), [clip](const QPointer<Clip>& entry) { return entry == clip; });
}

// Runs one handler on a copy, so a handler may replace itself or delete its clip.
void run(const Clip::PointerHandler& handler, Clip& target) {
    if (handler) {
        const Clip::PointerHandler copy = handler;
        copy(target);
    }
}

// True when an ancestor that clips its children cuts the point away.
bool clippedAway(const QGraphicsItem& item, QPointF scenePos) {
    for (const QGraphicsItem* parent = item.parentItem(); parent != nullptr; parent = parent->parentItem()) {
        if ((parent->flags() & QGraphicsItem::ItemClipsChildrenToShape) != 0 &&
            !parent->contains(parent->mapFromScene(scenePos))) {
            return true;
        }
    }
    return false;
}

// Items that take input the Qt way (an editable text, an embedded widget) get the finger themselves.
bool takesQtInput(const QGraphicsItem& item) {
    if (item.type() == QGraphicsProxyWidget::Type) {
        return true;
    }
    const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(&item);
    return text != nullptr && (text->textInteractionFlags() & Qt::TextEditable) != 0;
}

Clip* nearestClip(QGraphicsItem* item) {
    for (; item != nullptr; item = item->parentItem()) {
        if (auto* clip = dynamic_cast<Clip*>(item)) {
            return clip;
        }
    }
    return nullptr;
}

}  // namespace

PointerRouter::PointerRouter(QGraphicsScene& watched) : QObject(&watched), scene(watched) {
    scene.installEventFilter(this);
}

void PointerRouter::attach(QGraphicsScene& scene) {
    if (scene.findChild<PointerRouter*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new PointerRouter(scene);  // owned by the scene
    }
}

PointerRouter::Hit PointerRouter::hitTest(const QGraphicsScene& scene, QPointF scenePos) {
    // items() in stacking order includes transparent items, which items(pos) would skip.
    for (QGraphicsItem* item : scene.items(Qt::DescendingOrder)) {
        if (!item->isVisible() || !item->sceneBoundingRect().contains(scenePos) ||
            !item->contains(item->mapFromScene(scenePos)) || clippedAway(*item, scenePos)) {
            continue;
        }
        Clip* owner = nearestClip(item);
        if (owner == nullptr || takesQtInput(*item)) {
            return {nullptr, true};
        }
        Clip* candidate = owner;
        for (QGraphicsItem* parent = owner->parentItem(); parent != nullptr; parent = parent->parentItem()) {
            if (auto* clip = dynamic_cast<Clip*>(parent); clip != nullptr && !clip->mouseChildren()) {
                candidate = clip;
            }
        }
        if (candidate->mouseEnabled()) {
            return {candidate, false};
        }
    }
    return {};
}

PointerRouter::Chain PointerRouter::chainOf(Clip* target) {
    Chain chain;
    for (QGraphicsItem* item = target; item != nullptr; item = item->parentItem()) {
        if (auto* clip = dynamic_cast<Clip*>(item)) {
            chain.emplace_back(clip);
        }
    }
    return chain;
}

bool PointerRouter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &scene) {
        return false;
    }
    switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseDoubleClick: {
            auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            // A press on nothing also goes on to Qt, which then clears the focus.
            if (press(mouse->scenePos()).target == nullptr) {
                return false;
            }
            mouse->accept();  // so the view keeps the mouse while the finger is down
            return true;
        }
        case QEvent::GraphicsSceneMouseMove: {
            auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
            if (!pressed) {
                hover(mouse->scenePos(), mouse->widget());
                return false;
            }
            moveTo(hitTest(scene, mouse->scenePos()).target);
            mouse->accept();
            return true;
        }
        case QEvent::GraphicsSceneMouseRelease: {
            auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
            if (!pressed || mouse->button() != Qt::LeftButton) {
                return false;
            }
            release(mouse->scenePos());
            mouse->accept();
            return true;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return touch(*static_cast<QTouchEvent*>(event));
        default:
            return false;
    }
}

bool PointerRouter::touch(QTouchEvent& event) {
    if (event.type() == QEvent::TouchCancel) {
        pressed = false;
        finger = -1;
        downChain.clear();
        return true;
    }
    if (event.type() == QEvent::TouchBegin) {
        finger = -1;
        for (const QEventPoint& point : event.points()) {
            if (point.state() == QEventPoint::Pressed) {
                finger = point.id();
                if (press(point.scenePosition()).foreign) {
                    // Ignored, so Qt turns the touch into mouse events for the foreign item.
                    finger = -1;
                    event.ignore();
                    return true;
                }
                break;
            }
        }
        event.accept();
        return true;
    }
    // Only the first finger of a sequence acts as the pointer; the others are gestures.
    for (const QEventPoint& point : event.points()) {
        if (point.id() != finger || !pressed) {
            continue;
        }
        if (point.state() == QEventPoint::Released || event.type() == QEvent::TouchEnd) {
            release(point.scenePosition());
            finger = -1;
        } else if (point.state() == QEventPoint::Updated) {
            moveTo(hitTest(scene, point.scenePosition()).target);
        }
    }
    event.accept();
    return true;
}

PointerRouter::Hit PointerRouter::press(QPointF scenePos) {
    // Every touch starts with out for whatever the last one left lit; the out handlers run
    // before the hit test, since they may change what lies under the finger.
    moveTo(nullptr);
    const Hit hit = hitTest(scene, scenePos);
    // A finger that goes down on nothing may still slide onto clips; one on a foreign item
    // belongs to Qt.
    pressed = !hit.foreign;
    QPointer<Clip> target = hit.target;
    downChain = chainOf(target);
    moveTo(target);
    for (const QPointer<Clip>& clip : Chain(downChain)) {
        if (clip != nullptr && target != nullptr) {
            run(clip->onPointerDown, *target);
        }
    }
    return hit;
}

void PointerRouter::moveTo(Clip* newTarget) {
    QPointer<Clip> target = newTarget;
    const Chain oldChain = overChain;
    Chain newChain = chainOf(newTarget);
    overChain = newChain;
    const QPointer<Clip> oldTarget = oldChain.empty() ? nullptr : oldChain.front();
    for (const QPointer<Clip>& clip : oldChain) {
        if (clip != nullptr && !inChain(newChain, clip)) {
            run(clip->onPointerOut, oldTarget != nullptr ? *oldTarget : *clip);
        }
    }
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (*it != nullptr && target != nullptr && !inChain(oldChain, *it)) {
            run((*it)->onPointerOver, *target);
        }
    }
}

void PointerRouter::release(QPointF scenePos) {
    QPointer<Clip> target = hitTest(scene, scenePos).target;
    moveTo(target);
    pressed = false;
    const Chain down = std::move(downChain);
    downChain.clear();
    if (target == nullptr) {
        return;
    }
    const Chain up = chainOf(target);
    for (const QPointer<Clip>& clip : up) {
        if (clip != nullptr && target != nullptr) {
            run(clip->onPointerUp, *target);
        }
    }
    for (const QPointer<Clip>& clip : up) {
        if (clip != nullptr && target != nullptr && inChain(down, clip)) {
            run(clip->onTap, *target);
        }
    }
}

void PointerRouter::hover(QPointF scenePos, QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    bool hand = false;
    for (const QPointer<Clip>& clip : chainOf(hitTest(scene, scenePos).target)) {
        hand = hand || clip->buttonMode();
    }
    if (hand != handCursor) {
        handCursor = hand;
        if (hand) {
            widget->setCursor(Qt::PointingHandCursor);
        } else {
            widget->unsetCursor();
        }
    }
}

}  // namespace roulette
