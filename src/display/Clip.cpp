/*
 * Stores a clip's timeline and its named children on top of Qt's item tree, and advances the
 * timeline from ticker callbacks. Frame changes from jumps, ticks and a shrinking range all go
 * through showFrame, which clamps the number and calls frameChanged. The wish to play is kept
 * apart from the subscription that carries it out: play() records the wish, and itemChange tries
 * again when the clip gets a new parent or scene. Names live in Qt item data, so path lookup
 * treats clips and plain items alike.
 */
#include "display/Clip.h"

#include "display/PointerRouter.h"
#include "utilities/Debug.h"

#include <QGraphicsScene>
#include <QVariant>

#include <algorithm>

namespace roulette {

namespace {

// Every item's name lives in the same item data slot, so plain items can be named too.
constexpr int kNameKey = 0x524e;  // "RN"
constexpr const char* kTickerProperty = "roulette.frameTicker";

// A child hidden itself is left out; one hidden only with its parent counts, so that a hidden
// clip still tells what it draws when shown.
QRectF drawnArea(const QGraphicsItem& item) {
    // A plain clip starts from a null rectangle, which a union ignores, so its own origin does not
    // widen the area. Each child's result is mapped before joining: a 20 wide child placed at x 10
    // covers 10 to 30 here.
    QRectF area = item.boundingRect();
    for (const QGraphicsItem* child : item.childItems()) {
        if (child->isVisibleTo(&item)) {
            area |= child->mapRectToParent(drawnArea(*child));
        }
    }
    return area;
}

}  // namespace

void Clip::traceMissingLabel(const QString& label) const {
    Debug::log("Clip: no frame label \"" + label.toStdString() + "\" in " +
               (name().isEmpty() ? std::string("an unnamed clip") : name().toStdString()));
}

Clip::Clip(QGraphicsItem* parent) : QGraphicsObject(parent) {}

Clip::~Clip() {
    unsubscribe();
}

QString Clip::name() const {
    return nameOf(*this);
}

void Clip::setName(const QString& name) {
    setData(kNameKey, name);
    setObjectName(name);
}

QString Clip::nameOf(const QGraphicsItem& item) {
    return item.data(kNameKey).toString();
}

void Clip::attachChild(const QString& name, QGraphicsItem* child) {
    if (child == nullptr) {
        return;
    }
    if (auto* clip = dynamic_cast<Clip*>(child)) {
        clip->setName(name);
    } else {
        child->setData(kNameKey, name);
    }
    // Re-parenting an existing child puts it on top, as adding it again would.
    if (child->parentItem() == this) {
        // Qt ignores setParentItem with the parent an item already has, so without this detour the
        // stacking order would stay as it was.
        child->setParentItem(nullptr);
    }
    child->setParentItem(this);
}

std::unique_ptr<QGraphicsItem> Clip::takeChild(QGraphicsItem* child) {
    if (child == nullptr || child->parentItem() != this) {
        return nullptr;
    }
    // Clearing the parent leaves the item in the scene as a top-level item, so it must also leave
    // the scene before the caller can own it alone.
    child->setParentItem(nullptr);
    if (child->scene() != nullptr) {
        child->scene()->removeItem(child);
    }
    return std::unique_ptr<QGraphicsItem>(child);
}

void Clip::removeChild(QGraphicsItem* child) {
    (void)takeChild(child);
}

QGraphicsItem* Clip::childItem(const QString& path) const {
    const QGraphicsItem* current = this;
    const QStringList steps = path.split(u'.');
    // The search never backtracks: if two children are named "a" and only the second holds "b",
    // the path "a.b" gives nullptr.
    for (const QString& step : steps) {
        QGraphicsItem* found = nullptr;
        for (QGraphicsItem* item : current->childItems()) {
            if (nameOf(*item) == step) {
                found = item;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        current = found;
    }
    return current == this ? nullptr : const_cast<QGraphicsItem*>(current);
}

void Clip::setTotalFrames(int count) {
    frameCount = std::max(1, count);
    if (frame > frameCount) {
        showFrame(frameCount);
    }
}

void Clip::addFrameLabel(int frameNumber, const QString& label) {
    // A label text stays unique: adding it again moves it to the new frame. upper_bound then
    // inserts behind labels already on that frame, so the latest one added comes last, which both
    // current-label lookups rely on.
    labels.erase(std::remove_if(labels.begin(), labels.end(), [&](const auto& entry) { return entry.second == label; }),
                 labels.end());
    const auto at = std::upper_bound(labels.begin(), labels.end(), frameNumber,
                                     [](int value, const auto& entry) { return value < entry.first; });
    labels.insert(at, {frameNumber, label});
}

int Clip::frameOfLabel(const QString& label) const {
    for (const auto& [number, text] : labels) {
        if (text == label) {
            return number;
        }
    }
    return 0;
}

QString Clip::currentLabel() const {
    QString result;
    for (const auto& [number, text] : labels) {
        // The sort order allows the early end. With labels at frames 1 and 5, frame 3 gives the
        // label of 1 and frame 7 that of 5.
        if (number > frame) {
            break;
        }
        result = text;
    }
    return result;
}

QString Clip::currentFrameLabel() const {
    QString result;
    for (const auto& [number, text] : labels) {
        if (number == frame) {
            result = text;  // the last label given to a frame wins
        }
    }
    return result;
}

void Clip::gotoAndStop(int frameNumber) {
    // Stopping comes first, so a frameChanged override that calls play() has the last word.
    // gotoAndPlay uses the opposite order, so there play() overrides a stop made by the override.
    stop();
    showFrame(frameNumber);
}

void Clip::gotoAndStop(const QString& label) {
    const int number = frameOfLabel(label);
    if (number == 0) {
        traceMissingLabel(label);
        return;
    }
    gotoAndStop(number);
}

void Clip::gotoAndPlay(int frameNumber) {
    showFrame(frameNumber);
    play();
}

void Clip::gotoAndPlay(const QString& label) {
    const int number = frameOfLabel(label);
    if (number == 0) {
        traceMissingLabel(label);
        return;
    }
    gotoAndPlay(number);
}

void Clip::play() {
    playing = true;
    subscribeIfPlaying();
}

void Clip::stop() {
    playing = false;
    unsubscribe();
}

void Clip::showFrame(int frameNumber) {
    // With 10 frames, 0 becomes 1 and 15 becomes 10. Going to the frame already shown does not run
    // frameChanged.
    const int next = std::clamp(frameNumber, 1, frameCount);
    if (next == frame) {
        return;
    }
    frame = next;
    frameChanged(frame);
}

void Clip::frameChanged(int) {}

void Clip::setFrameTicker(FrameTicker* ticker) {
    ownTicker = ticker;
    if (playing && subscribedTicker != frameTicker()) {
        unsubscribe();
        subscribeIfPlaying();
    }
}

FrameTicker* Clip::frameTicker() const {
    for (const QGraphicsItem* item = this; item != nullptr; item = item->parentItem()) {
        if (const auto* clip = dynamic_cast<const Clip*>(item); clip != nullptr && clip->ownTicker != nullptr) {
            return clip->ownTicker;
        }
    }
    return sceneFrameTicker(scene());
}

void Clip::setSceneFrameTicker(QGraphicsScene& scene, FrameTicker* ticker) {
    scene.setProperty(kTickerProperty, QVariant::fromValue(static_cast<void*>(ticker)));
}

FrameTicker* Clip::sceneFrameTicker(const QGraphicsScene* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    return static_cast<FrameTicker*>(scene->property(kTickerProperty).value<void*>());
}

void Clip::subscribeIfPlaying() {
    // At most one subscription exists at a time; a second would advance the clip twice per tick.
    if (!playing || subscribedTicker != nullptr) {
        return;
    }
    FrameTicker* ticker = frameTicker();
    if (ticker == nullptr) {
        return;  // starts once a ticker is in reach
    }
    subscribedTicker = ticker;
    subscription = ticker->subscribe(lifetime.token(), [this](std::int64_t) { advance(); });
}

void Clip::unsubscribe() {
    // Uses the remembered ticker, since the one in reach may have changed after subscribing.
    // Clearing it makes repeated calls harmless.
    if (subscribedTicker != nullptr) {
        subscribedTicker->unsubscribe(subscription);
        subscribedTicker = nullptr;
        subscription = 0;
    }
}

void Clip::advance() {
    // A looping clip of three frames runs 1, 2, 3, 1. With a single frame nothing changes, yet
    // onEnterFrame still runs on every tick.
    if (frame < frameCount) {
        showFrame(frame + 1);
    } else if (looping) {
        showFrame(1);
    }
    if (!playing) {
        return;  // stopped by frameChanged
    }
    // Taken before the callback, because no member may be touched once the callback has deleted
    // the clip.
    const OwnerToken alive = lifetime.token();
    if (onEnterFrame) {
        // A copy: the callback may replace itself or delete the clip.
        const auto callback = onEnterFrame;
        callback();
        if (alive.expired()) {
            return;
        }
    }
    // Checked afresh after the callback, which may have stopped the clip or moved it off the last
    // frame.
    if (playing && !looping && frame == frameCount) {
        stop();
    }
}

void Clip::setButtonMode(bool on) {
    button = on;
    // A hover-accepting item makes Qt track the mouse on the views, so the hand can show.
    setAcceptHoverEvents(on);
}

void Clip::hoverEnterEvent(QGraphicsSceneHoverEvent*) {}

void Clip::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {}

QRectF Clip::bounds() const {
    // Mapping to the parent applies the clip's own scale and rotation: content 100 wide at scale
    // 0.5 measures 50.
    return mapRectToParent(boundingRect() | childrenBoundingRect());
}

QRectF Clip::drawnBounds() const {
    return drawnArea(*this);
}

QRectF Clip::boundingRect() const {
    return {};
}

void Clip::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

QVariant Clip::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemSceneHasChanged) {
        if (auto* newScene = value.value<QGraphicsScene*>()) {
            PointerRouter::attach(*newScene);
        }
        // Leaving a scene can leave no ticker in reach. The clip then unsubscribes but keeps its
        // playing flag, so it resumes in the next scene that has one.
        if (playing && subscribedTicker != frameTicker()) {
            unsubscribe();
            subscribeIfPlaying();
        }
    } else if (change == ItemParentHasChanged && playing && subscribedTicker == nullptr) {
        subscribeIfPlaying();
    }
    return QGraphicsObject::itemChange(change, value);
}

}  // namespace roulette
