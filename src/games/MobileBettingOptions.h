#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"

namespace roulette {

struct Platform;

// The betting options bar until its own work lands: every operation does nothing. Events it
// will raise: "Repeat", "DoubleBet", "Undo", "ShowHideNeighbourSpecialBets".
class MobileBettingOptions : public Clip, public EventDispatcher {
public:
    explicit MobileBettingOptions(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void enableUndo();
    void disableUndo();
    void disableRepeatAndDouble();
    void checkForRepeatAndDouble(double lastBetAmount);
    void disableBettingOptions();
};

}  // namespace roulette
