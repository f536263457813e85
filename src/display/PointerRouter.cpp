#include "display/PointerRouter.h"

#include "display/Clip.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QTouchEvent>
#include <QWidget>

#include <algorithm>
#include <unordered_map>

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

// Slack for the subtree test below, in item units: the point is carried down the tree, so a
// point on an edge must not be lost to rounding.
constexpr double kReach = 0.01;

// False when neither the item nor any descendant can be under `local`, the point in the
// item's coordinates. Qt keeps the children's bounding rectangle until a child changes.
bool mayHold(const QGraphicsItem& item, QPointF local) {
    const QRectF area = item.boundingRect() | item.childrenBoundingRect();
    return area.adjusted(-kReach, -kReach, kReach, kReach).contains(local);
}

// The point in `child`'s coordinates: a plain offset for a child that is only moved, else
// mapped from the scene through the child's kept scene transform.
QPointF localOf(const QGraphicsItem& child, QPointF parentLocal, QPointF scenePos) {
    if (child.rotation() != 0.0 || child.scale() != 1.0 || !child.transform().isIdentity() ||
        !child.transformations().isEmpty()) {
        return child.mapFromScene(scenePos);
    }
    return parentLocal - child.pos();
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

// The clip an item under the finger gives the touch to: decided (`true`) with `hit` set, or
// not (`false`) when the item lets the finger through to what lies below.
bool decide(QGraphicsItem& item, QPointF scenePos, PointerRouter::Hit& hit) {
    if (!item.sceneBoundingRect().contains(scenePos) || !item.contains(item.mapFromScene(scenePos))) {
        return false;
    }
    Clip* owner = nearestClip(&item);
    if (owner == nullptr || takesQtInput(item)) {
        hit = {nullptr, true};
        return true;
    }
    Clip* candidate = owner;
    for (QGraphicsItem* parent = owner->parentItem(); parent != nullptr; parent = parent->parentItem()) {
        if (auto* clip = dynamic_cast<Clip*>(parent); clip != nullptr && !clip->mouseChildren()) {
            candidate = clip;
        }
    }
    if (candidate->mouseEnabled()) {
        hit = {candidate, false};
        return true;
    }
    return false;
}

// Offers `item` and its subtree to `decide` in stacking order, topmost first: the children
// above the item, the item, then the children stacked behind it. Skipped: hidden subtrees,
// subtrees the point lies outside of, and the children of an item that clips them away
// there. Opacity plays no part. `local` is the point in the item's coordinates, used only to
// skip subtrees; every answer comes from the scene position. True once the hit is decided.
bool walk(QGraphicsItem& item, QPointF local, QPointF scenePos, PointerRouter::Hit& hit) {
    if (!item.isVisible() || !mayHold(item, local)) {
        return false;
    }
    const bool childrenReachable =
        (item.flags() & QGraphicsItem::ItemClipsChildrenToShape) == 0 || item.contains(item.mapFromScene(scenePos));
    const QList<QGraphicsItem*> children = item.childItems();  // bottom to top, those behind first
    qsizetype next = children.size() - 1;
    for (; next >= 0 && (children[next]->flags() & QGraphicsItem::ItemStacksBehindParent) == 0; --next) {
        if (childrenReachable && walk(*children[next], localOf(*children[next], local, scenePos), scenePos, hit)) {
            return true;
        }
    }
    if (decide(item, scenePos, hit)) {
        return true;
    }
    for (; next >= 0; --next) {
        if (childrenReachable && walk(*children[next], localOf(*children[next], local, scenePos), scenePos, hit)) {
            return true;
        }
    }
    return false;
}

// The scene's top-level items that may hold the point, topmost first. Qt stacks top-level
// items by z and then by the order they entered the scene, which it does not expose; when
// two candidates tie on z, that order is read from the scene's full listing (sorted by
// stacking with an index, in the order of entry without one).
std::vector<QGraphicsItem*> topLevelCandidates(const QGraphicsScene& scene, QPointF scenePos) {
    // An order other than the two sort orders makes Qt list the items without sorting them;
    // nothing below depends on the order of this list.
    const auto unsorted = static_cast<Qt::SortOrder>(-1);
    std::vector<QGraphicsItem*> tops;
    for (QGraphicsItem* item : scene.items(unsorted)) {
        if (item->parentItem() == nullptr && item->isVisible() && mayHold(*item, item->mapFromScene(scenePos))) {
            tops.push_back(item);
        }
    }
    const auto behind = [](const QGraphicsItem* item) {
        return (item->flags() & QGraphicsItem::ItemStacksBehindParent) != 0;
    };
    const auto above = [&behind](const QGraphicsItem* a, const QGraphicsItem* b) {
        if (behind(a) != behind(b)) {
            return behind(b);
        }
        return a->zValue() > b->zValue();
    };
    std::sort(tops.begin(), tops.end(), above);
    const auto tie = std::adjacent_find(
        tops.begin(), tops.end(),
        [&above](const QGraphicsItem* a, const QGraphicsItem* b) { return !above(a, b) && !above(b, a); });
    if (tie != tops.end()) {
        // A scene without an index lists its items in the order they entered it, whatever
        // order is asked for: the later one is on top.
        const bool entryOrder = scene.itemIndexMethod() == QGraphicsScene::NoIndex;
        const QList<QGraphicsItem*> stacking = scene.items(Qt::DescendingOrder);
        std::unordered_map<const QGraphicsItem*, qsizetype> rank;
        for (qsizetype i = 0; i < stacking.size(); ++i) {
            if (stacking[i]->parentItem() == nullptr) {
                rank.emplace(stacking[i], entryOrder ? stacking.size() - i : i);
            }
        }
        std::sort(tops.begin(), tops.end(),
                  [&rank](const QGraphicsItem* a, const QGraphicsItem* b) { return rank.at(a) < rank.at(b); });
    }
    return tops;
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
    // A walk down the item tree rather than items(pos), which skips transparent items.
    Hit hit;
    for (QGraphicsItem* top : topLevelCandidates(scene, scenePos)) {
        if (walk(*top, top->mapFromScene(scenePos), scenePos, hit)) {
            return hit;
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
            follow(mouse->scenePos());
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
        spentByPress = false;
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
            follow(point.scenePosition());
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
    // A press that took its own clip away (a popup's OK button closes the popup on press)
    // ends the gesture there: sliding or lifting the finger must not reach what lay beneath,
    // or closing a popup over the table would also place a chip.
    spentByPress = hit.target != nullptr && (target == nullptr || target->scene() != &scene || !target->isVisible());
    if (spentByPress) {
        overChain.clear();
        downChain.clear();
    }
    return hit;
}

void PointerRouter::follow(QPointF scenePos) {
    if (!spentByPress) {
        moveTo(hitTest(scene, scenePos).target);
    }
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
    if (spentByPress) {
        spentByPress = false;
        pressed = false;
        return;
    }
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
