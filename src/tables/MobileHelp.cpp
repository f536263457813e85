#include "tables/MobileHelp.h"

namespace roulette {

MobileHelp::MobileHelp(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
}

void MobileHelp::initialize() {}

void MobileHelp::showHelp() {}

}  // namespace roulette
