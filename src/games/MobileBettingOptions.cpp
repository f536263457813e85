#include "games/MobileBettingOptions.h"

namespace roulette {

MobileBettingOptions::MobileBettingOptions(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
}

void MobileBettingOptions::initialize() {}

void MobileBettingOptions::enableUndo() {}

void MobileBettingOptions::disableUndo() {}

void MobileBettingOptions::disableRepeatAndDouble() {}

void MobileBettingOptions::checkForRepeatAndDouble(double lastBetAmount) {
    (void)lastBetAmount;
}

void MobileBettingOptions::disableBettingOptions() {}

}  // namespace roulette
