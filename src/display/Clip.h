#pragma once

#include "platform/FrameTicker.h"

#include <QGraphicsObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QGraphicsScene;

namespace roulette {

// The display base of every panel and piece of art: a QGraphicsObject with named children,
// a timeline of frames with labels, and touch handling.
//
// Children. `addChild(name, child)` parents any QGraphicsItem under the clip and names it;
// `child<T>("a.b.c")` follows a path of names, one level per name, and returns the first
// child of each name (nullptr when a step is missing or of another type).
//
// Frames are numbered from 1 to `totalFrames()`. A clip starts stopped on frame 1. The
// virtual `frameChanged` runs every time the current frame changes, so subclasses redraw
// there. While playing, the clip advances one frame per tick of its FrameTicker, wrapping
// from the last frame to the first (or stopping on the last one when looping is off), and
// then runs `onEnterFrame`. A stopped clip is not subscribed to the ticker and costs
// nothing.
//
// The ticker: a clip plays on the ticker set on it, else on the one of its nearest ancestor
// clip, else on the one set on its scene (`setSceneFrameTicker`; the stage window sets its
// own). A clip told to play before any ticker is in reach starts moving once it is placed in
// a scene that has one. The ticker must outlive the clips that play on it.
//
// Touches. A mouse acts as one finger: nothing happens while no button is down. The clip
// a finger is on (its target) is the topmost, deepest clip under it that is mouse-enabled;
// clips whose ancestor takes `setMouseChildren(false)` never are targets, that ancestor is
// in their place. Clips that are not mouse-enabled let the finger through to what lies
// below. Opacity does not matter (a clip at opacity 0 still takes touches); hidden clips
// take none. The phases:
// - `onPointerDown`: the finger went down on the target; runs on the target and then on each
//   ancestor clip, with the target as argument;
// - `onPointerOver`: the finger went down on the clip or one of its children, or moved onto
//   it while down; runs on each clip newly under the finger, outermost first;
// - `onPointerOut`: the finger moved off the clip while down, or went down again elsewhere
//   (or again on the same clip: every touch starts with out for the last one); deepest first;
// - `onPointerUp`: the finger was lifted on the target; target first, then its ancestors;
// - `onTap`: lifted on a clip it also went down on; runs on each such clip, deepest first.
// Lifting the finger sends no out: what it was on stays lit until the next touch, so tips
// shown by the up handler stay visible. Handlers may hide, remove or delete clips. Of several
// fingers only the first acts as the pointer. A touch that lands on a plain Qt item outside
// every clip, an editable text or an embedded widget is left to Qt.
//
// A Clip draws nothing itself (its own bounding rectangle is empty, so it never catches a
// touch by itself); `bounds()` covers it and its children. Subclasses that draw override
// boundingRect, shape and paint, as ShapeClip does.
class Clip : public QGraphicsObject {
    Q_OBJECT

public:
    using PointerHandler = std::function<void(Clip& target)>;

    explicit Clip(QGraphicsItem* parent = nullptr);
    ~Clip() override;
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    [[nodiscard]] QString name() const;
    void setName(const QString& name);

    // Parents `child` under this clip, named `name`, on top of the children so far.
    template <class T>
    T* addChild(const QString& name, T* child) {
        attachChild(name, child);
        return child;
    }
    template <class T>
    T* addChild(T* child) {
        attachChild(QString(), child);
        return child;
    }
    // Detaches a direct child (also from the scene) and hands it to the caller.
    [[nodiscard]] std::unique_ptr<QGraphicsItem> takeChild(QGraphicsItem* child);
    // Detaches and deletes a direct child; does nothing for an item that is not one.
    void removeChild(QGraphicsItem* child);

    // The item at a dotted path of names ("panel.bg"), or nullptr.
    [[nodiscard]] QGraphicsItem* childItem(const QString& path) const;
    template <class T = Clip>
    [[nodiscard]] T* child(const QString& path) const {
        return dynamic_cast<T*>(childItem(path));
    }
    // The name of any item: a clip's name, or the name given to a plain item by addChild.
    [[nodiscard]] static QString nameOf(const QGraphicsItem& item);

    // Timeline.
    [[nodiscard]] int totalFrames() const { return frameCount; }
    // At least 1; the current frame is moved inside the new range.
    void setTotalFrames(int count);
    void addFrameLabel(int frame, const QString& label);
    // Frame number of a label, 0 when there is no such label.
    [[nodiscard]] int frameOfLabel(const QString& label) const;
    [[nodiscard]] int currentFrame() const { return frame; }
    // The label of the current frame, or of the nearest labelled frame before it; empty if none.
    [[nodiscard]] QString currentLabel() const;
    // The label of the current frame only; empty if it has none.
    [[nodiscard]] QString currentFrameLabel() const;
    // Frame numbers outside 1..totalFrames are moved inside; an unknown label is traced and
    // leaves the clip as it was.
    void gotoAndStop(int frameNumber);
    void gotoAndStop(const QString& label);
    void gotoAndPlay(int frameNumber);
    void gotoAndPlay(const QString& label);
    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing; }
    // Looping is on by default: a playing clip goes from its last frame back to frame 1.
    void setLooping(bool loops) { looping = loops; }
    [[nodiscard]] bool isLooping() const { return looping; }

    void setFrameTicker(FrameTicker* ticker);
    [[nodiscard]] FrameTicker* frameTicker() const;
    static void setSceneFrameTicker(QGraphicsScene& scene, FrameTicker* ticker);
    [[nodiscard]] static FrameTicker* sceneFrameTicker(const QGraphicsScene* scene);

    // Touch settings. In button mode the mouse pointer turns into a hand over the clip.
    void setButtonMode(bool on);
    [[nodiscard]] bool buttonMode() const { return button; }
    void setMouseEnabled(bool on) { mouseOn = on; }
    [[nodiscard]] bool mouseEnabled() const { return mouseOn; }
    void setMouseChildren(bool on) { childrenTakeTouches = on; }
    [[nodiscard]] bool mouseChildren() const { return childrenTakeTouches; }

    // Size of the clip and its children in its parent's coordinates.
    [[nodiscard]] QRectF bounds() const;
    [[nodiscard]] double width() const { return bounds().width(); }
    [[nodiscard]] double height() const { return bounds().height(); }
    // What the clip and its children draw when it is shown, in its own coordinates; unlike
    // `bounds()`, it leaves out every child hidden itself and what lies inside it.
    [[nodiscard]] QRectF drawnBounds() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    PointerHandler onPointerDown;
    PointerHandler onPointerOver;
    PointerHandler onPointerOut;
    PointerHandler onPointerUp;
    PointerHandler onTap;
    // Runs after every frame advance while playing.
    std::function<void()> onEnterFrame;

protected:
    // Runs whenever the current frame changes; `frameNumber` is the new current frame.
    virtual void frameChanged(int frameNumber);
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // Hovering changes nothing: touches have no hover (see the pointer phases above).
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void attachChild(const QString& name, QGraphicsItem* child);
    void showFrame(int frameNumber);
    void traceMissingLabel(const QString& label) const;
    void subscribeIfPlaying();
    void unsubscribe();
    void advance();

    int frameCount = 1;
    int frame = 1;
    std::vector<std::pair<int, QString>> labels;  // sorted by frame
    bool playing = false;
    bool looping = true;
    FrameTicker* ownTicker = nullptr;
    FrameTicker* subscribedTicker = nullptr;
    FrameTicker::SubscriptionId subscription = 0;
    bool button = false;
    bool mouseOn = true;
    bool childrenTakeTouches = true;
    Lifetime lifetime;
};

}  // namespace roulette
