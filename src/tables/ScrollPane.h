#pragma once

#include "display/Clip.h"

#include <cstdint>
#include <deque>

class QEvent;

namespace roulette {

class FrameTicker;

// A scroll pane: a viewport of a fixed size that shows a part of its content, cut to the
// viewport. A finger that goes down inside the viewport (on the pane or its content, with
// nothing above it) and moves more than kDragThreshold pixels drags the content; lifting it
// while it moves flicks the content on, slowing down frame by frame on the FrameTicker until
// it rests or meets an end. A mouse wheel scrolls too. The content never scrolls past its
// ends; `refreshPane` takes a new content height into account.
//
// The pane watches the scene's mouse and touch events before the pointer router (it puts
// itself first again with `takeGestures`, which its window calls when it opens) and never
// consumes them, so taps on the content still reach their clips; a clip that must not act on
// a drag asks `gestureDragged`.
class ScrollPane : public Clip {
public:
    static constexpr double kDragThreshold = 6;

    ScrollPane(FrameTicker& ticker, double width, double height, QGraphicsItem* parent = nullptr);
    ~ScrollPane() override;

    // Replaces the content (the pane takes it over) and scrolls to the top.
    void setContent(Clip* content);
    [[nodiscard]] Clip* content() const { return contentClip; }

    // Clamps the scroll position to the content's present height.
    void refreshPane();
    [[nodiscard]] double scrollY() const { return offset; }
    void setScrollY(double y);
    // How far the content can scroll: its height less the viewport's, never below 0.
    [[nodiscard]] double maxScrollY() const;
    [[nodiscard]] bool flicking() const { return flickSubscription != 0; }

    // Puts the pane's watch of the scene's events in front of every other.
    void takeGestures();
    // True once for every press the pane saw inside its viewport: a clip that acts on the
    // gesture's positions calls it from its own pointer-down handler, so it never acts on
    // positions of an older gesture.
    [[nodiscard]] bool claimPress();
    // Whether the finger of the current or last gesture dragged the content.
    [[nodiscard]] bool gestureDragged() const { return dragged; }
    // Where the finger of the current or last gesture went down, and where it was last seen.
    [[nodiscard]] QPointF gesturePressScenePos() const { return pressAt; }
    [[nodiscard]] QPointF gestureLastScenePos() const { return lastAt; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    struct Sample {
        std::int64_t atMs;
        double y;
    };
    [[nodiscard]] bool startsHere(QPointF scenePos) const;
    void press(QPointF scenePos);
    void move(QPointF scenePos);
    void release(QPointF scenePos);
    void startFlick(double pixelsPerMs);
    void stopFlick();
    void flickFrame(std::int64_t nowMs);

    FrameTicker& frames;
    double viewWidth;
    double viewHeight;
    Clip* contentClip = nullptr;
    double offset = 0;

    bool tracking = false;
    bool dragged = false;
    bool unclaimedPress = false;
    QPointF pressAt;
    QPointF lastAt;
    double pressOffset = 0;
    std::deque<Sample> samples;

    double velocity = 0;  // pixels of scroll per millisecond
    std::int64_t lastFrameMs = 0;
    std::uint64_t flickSubscription = 0;
    QObject* watchedScene = nullptr;
    Lifetime lifetime;
};

}  // namespace roulette
