#pragma once

#include <QGraphicsView>
#include <QSizeF>

#include <functional>

#include "display/TwoFingerTap.h"

class QImage;
class QKeyEvent;

namespace roulette {

class FrameTicker;

// The stage window: shows the design stage (768 × 1024 unless set otherwise) scaled so that
// the whole stage stays visible with its proportions kept, centred, antialiased. It owns the
// scene, whose clips play on the given ticker. A two-finger tap (or, on the desktop, a right
// click without moving) is reported through `onTwoFingerTap`; key presses go to `onKeyPress`
// first, and on to the scene's focused item unless it returns true. In headless mode no
// window is shown and everything else runs the same; `saveScreenshot` works in both.
class StageView : public QGraphicsView {
public:
    static constexpr double kDefaultWidth = 768;
    static constexpr double kDefaultHeight = 1024;

    explicit StageView(FrameTicker& ticker, QWidget* parent = nullptr);

    [[nodiscard]] QGraphicsScene& stage() const { return *stageScene; }
    void setStageSize(double width, double height);
    [[nodiscard]] QSizeF stageSize() const { return designSize; }
    // Stage pixels to window pixels.
    [[nodiscard]] double stageScale() const;

    // Shows the window sized to fit the screen, unless headless.
    void present(bool headless);
    // The stage rendered at design size.
    [[nodiscard]] QImage renderStage() const;
    // Writes renderStage() as a PNG; false when the file cannot be written.
    [[nodiscard]] bool saveScreenshot(const QString& path) const;

    std::function<void()> onTwoFingerTap;
    std::function<bool(const QKeyEvent&)> onKeyPress;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitStage();
    void reportTwoFingerTap();

    QGraphicsScene* stageScene;
    QSizeF designSize{kDefaultWidth, kDefaultHeight};
    TwoFingerTap twoFingers;
    QPoint rightPressAt;
    bool rightPressed = false;
};

}  // namespace roulette
