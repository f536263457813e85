#include "tables/History.h"

namespace roulette {

History::History(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
}

void History::initialize() {}

void History::initialize2() {}

void History::updateHistory(const std::string& result) {
    (void)result;
}

}  // namespace roulette
