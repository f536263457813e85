#include "tables/MobileGameHistory.h"

namespace roulette {

MobileGameHistory::MobileGameHistory(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
}

void MobileGameHistory::initialize() {}

void MobileGameHistory::showHistory() {}

}  // namespace roulette
