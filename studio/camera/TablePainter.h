#pragma once

#include "camera/TableScene.h"

#include <QImage>
#include <QPointF>
#include <QSize>

namespace roulette::studio {

// Draws the camera's picture of the table: the turning wheel with its 37 pockets, the ball,
// and a board with the game number, the phase and the last number. The wheel is drawn once
// and only turned for each picture. The client shows the picture wider than its stage and
// lays its own panels over the top, the top left corner and the right, so everything that
// matters lies in the left four fifths of the picture: the wheel in the middle of that, the
// board near the left edge (the phone shows the picture a little left of its stage) below the
// top third.
class TablePainter {
public:
    explicit TablePainter(QSize size);

    [[nodiscard]] QSize size() const { return pictureSize; }
    // Draws the scene at `t` of the camera's timeline into `picture` (of size(), RGB32).
    void paint(QImage& picture, const TableScene& scene, WheelMotion::Time t) const;

    // Where the wheel lies in the picture.
    [[nodiscard]] QPointF wheelCentre() const { return {pictureSize.width() * 0.47, pictureSize.height() * 0.49}; }
    [[nodiscard]] double wheelRadius() const { return wheelDiameter / 2.0; }

private:
    QSize pictureSize;
    int wheelDiameter;
    QImage wheel;  // the wheel at angle 0, with a transparent corner
};

}  // namespace roulette::studio
