#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <vector>

class QGraphicsScene;
class QTouchEvent;
class QWidget;

namespace roulette {

class Clip;

// Turns the mouse events of one scene into the pointer phases of its clips (see Clip.h).
// It watches the scene itself rather than relying on Qt's delivery to items, because Qt
// delivers nothing to fully transparent items, while a clip at opacity 0 still takes touches.
// A press that lands on an item outside every clip, on an editable text or on an embedded
// widget is left to Qt, so those keep working; a gesture that started on a clip is consumed until the finger is lifted.
class PointerRouter : public QObject {
    Q_OBJECT

public:
    // Gives the scene its router; does nothing when it already has one.
    static void attach(QGraphicsScene& scene);

    struct Hit {
        Clip* target = nullptr;
        bool foreign = false;  // an item outside every clip is on top at that point
    };
    // The clip a finger at `scenePos` is on. Walks down the item tree, entering only the
    // subtrees that reach the point, so it costs what lies near the finger, not the stage.
    [[nodiscard]] static Hit hitTest(const QGraphicsScene& scene, QPointF scenePos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Chain = std::vector<QPointer<Clip>>;  // the target first, then its ancestor clips

    explicit PointerRouter(QGraphicsScene& scene);
    [[nodiscard]] static Chain chainOf(Clip* target);
    Hit press(QPointF scenePos);
    bool touch(QTouchEvent& event);
    void moveTo(Clip* target);
    // The finger moved while down: over and out for what it now lies on.
    void follow(QPointF scenePos);
    void release(QPointF scenePos);
    void hover(QPointF scenePos, QWidget* widget);

    QGraphicsScene& scene;
    bool pressed = false;
    bool spentByPress = false;  // the press took its own clip away; the gesture reaches nothing more
    Chain overChain;
    Chain downChain;
    bool handCursor = false;
    int finger = -1;  // id of the touch point acting as the pointer
};

}  // namespace roulette
