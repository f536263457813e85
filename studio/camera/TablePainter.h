#pragma once

#include "camera/TableScene.h"

#include <QImage>
#include <QPointF>
#include <QSize>

namespace roulette::studio {

// Draws the camera's picture of the table: the turning wheel with its 37 pockets, the ball,
// and a board with the game number, the phase and the last number. The wheel is drawn once
// and only turned for each picture.
class TablePainter {
public:
    explicit TablePainter(QSize size);

    [[nodiscard]] QSize size() const { return pictureSize; }
    // Draws the scene at `t` of the camera's timeline into `picture` (of size(), RGB32).
    void paint(QImage& picture, const TableScene& scene, WheelMotion::Time t) const;

    // Where the wheel lies in the picture.
    [[nodiscard]] QPointF wheelCentre() const { return {pictureSize.height() / 2.0, pictureSize.height() / 2.0}; }
    [[nodiscard]] double wheelRadius() const { return wheelDiameter / 2.0; }

private:
    QSize pictureSize;
    int wheelDiameter;
    QImage wheel;  // the wheel at angle 0, with a transparent corner
};

}  // namespace roulette::studio
