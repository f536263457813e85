#include "tables/TableLimits.h"

namespace roulette {

TableLimits::TableLimits(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
}

void TableLimits::initialize() {}

}  // namespace roulette
