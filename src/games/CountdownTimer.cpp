#include "games/CountdownTimer.h"

namespace roulette {

CountdownTimer::CountdownTimer(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
}

void CountdownTimer::startTimer(int seconds) {
    (void)seconds;
}

void CountdownTimer::stopTimer() {}

}  // namespace roulette
