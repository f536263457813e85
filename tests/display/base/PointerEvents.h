#pragma once

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPointF>

namespace roulette::test {

// Sends a mouse event to the view's viewport at a scene position, as the window system
// would: the view turns it into the scene's mouse events.
inline void sendMouse(QGraphicsView& view, QEvent::Type type, QPointF scenePos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    const QPointF local = view.mapFromScene(scenePos);
    const QPointF global = view.viewport()->mapToGlobal(local);
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

inline void press(QGraphicsView& view, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(view, QEvent::MouseButtonPress, at, button, button);
}
// A move with the button held down.
inline void drag(QGraphicsView& view, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, button);
}
// A move with no button down.
inline void hover(QGraphicsView& view, QPointF at) {
    sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}
inline void release(QGraphicsView& view, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(view, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}
inline void tap(QGraphicsView& view, QPointF at) {
    press(view, at);
    release(view, at);
}

}  // namespace roulette::test
