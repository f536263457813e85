/*
 * Labels the frames by number and turns the clip whenever its frame changes.
 */
#include "tables/WheelTurn.h"

#include "tables/WheelFrames.h"

namespace roulette {

WheelTurn::WheelTurn(QGraphicsItem* parent) : Clip(parent) {
    setTotalFrames(WheelFrames::kTotalFrames);
    for (int number = 0; number <= 36; ++number) {
        addFrameLabel(*WheelFrames::frameOf(number), QStringLiteral("a%1").arg(number));
    }
    // Applies the starting frame's rotation at once, without waiting for a frame change.
    frameChanged(currentFrame());
}

void WheelTurn::frameChanged(int frameNumber) {
    setRotation(WheelFrames::rotationAt(frameNumber));
}

}  // namespace roulette
