#pragma once

#include "display/Clip.h"

namespace roulette {

// The turning part of the result wheel: a timeline of one turn (WheelFrames) whose frames
// turn the clip about its origin, so the wheel's centre must lie at the origin. The frame of
// every number carries the label "a" + the number.
class WheelTurn : public Clip {
public:
    explicit WheelTurn(QGraphicsItem* parent = nullptr);

protected:
    void frameChanged(int frameNumber) override;
};

}  // namespace roulette
