#include "games/SpotStake.h"

namespace roulette {

bool SpotStake::fitsMaximum(double) const {
    return true;
}
void SpotStake::addChip(double value) {
    stake += value;
    chips.push_back(value);
}
bool SpotStake::undoChip() {
    return false;
}
bool SpotStake::hasStake() const {
    return stake > 0;
}
bool SpotStake::belowMinimum() const {
    return false;
}
void SpotStake::clean() {}
bool SpotStake::doubleFitsMaximum() const {
    return true;
}
void SpotStake::setWinners(const std::string& documentText) {
    winners = "," + documentText + ",";
}
bool SpotStake::winsOn(int) const {
    return false;
}
bool SpotStake::settle(int) {
    return false;
}

}  // namespace roulette
