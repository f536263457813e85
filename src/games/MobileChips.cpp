#include "games/MobileChips.h"

#include "platform/Platform.h"

namespace roulette {

MobileChips::MobileChips(Platform& services) : platform(services) {}
MobileChips::~MobileChips() = default;

void MobileChips::generateChips(const std::string&) {}
void MobileChips::enableChips(double) {}
void MobileChips::updateChips(double) {}
void MobileChips::disableChips() {}
double MobileChips::getChipValue(int) const {
    return 0;
}
ChipGraphic* MobileChips::chip(int) const {
    return nullptr;
}
void MobileChips::select(int) {}
void MobileChips::moveRing(int) {}

}  // namespace roulette
