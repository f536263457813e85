#include "games/BetSpots.h"

#include "games/BetSpot.h"
#include "platform/Platform.h"
#include "platform/Timer.h"

namespace roulette {

BetSpots::BetSpots(Platform& services) : platform(services) {}
BetSpots::~BetSpots() = default;

void BetSpots::initialize() {}
void BetSpots::setForMobile() {}
void BetSpots::switchView() {}
void BetSpots::assignDataToBetSpots(const pugi::xml_node&) {}
void BetSpots::setupBettingLimits(double tableMin, double tableMax) {
    minLimit = tableMin;
    maxLimit = tableMax;
}
void BetSpots::enableBetting() {}
void BetSpots::disableBetting() {}
void BetSpots::clearTable() {}
void BetSpots::repeat() {}
void BetSpots::doubleBet() {}
void BetSpots::undo() {}
void BetSpots::undoAll() {}
void BetSpots::updateBets() {}
double BetSpots::getTotalBet() {
    return total;
}
double BetSpots::getLastBetAmount() const {
    return 0;
}
void BetSpots::clearAllLastBets() {}
void BetSpots::showHideNeighbourSpecialBets() {}
void BetSpots::enableNSBets() {}
void BetSpots::disableNSBets() {}
void BetSpots::cloneChip(const EventParams&) {}
std::string BetSpots::getBetsBatchString() {
    return "&noOfBets=0";
}
int BetSpots::getBetBatch(const std::vector<int>&) {
    return 0;
}
double BetSpots::calculateWinnings(int) {
    return 0;
}
void BetSpots::highlight(const std::string&) {}
void BetSpots::hideHighlights(const std::string&) {}
void BetSpots::showTip(const std::string&, Clip*, int, bool) {}
void BetSpots::hideTip() {}
void BetSpots::updateTip(const std::string&) {}
bool BetSpots::balanceCheck() {
    return true;
}
bool BetSpots::bonusCheck(const BetSpot&) {
    return true;
}
bool BetSpots::limitsCheck(int) {
    return true;
}
void BetSpots::updateChipsArray(BetSpot& spot) {
    placedOrder.push_back(&spot);
}
void BetSpots::bringToTop(Clip*, int) {}
double BetSpots::balance() const {
    return currentBalance;
}
void BetSpots::balance(double value) {
    currentBalance = value;
}
BetSpot* BetSpots::spot(int index) const {
    const auto found = spots.find(index);
    return found == spots.end() ? nullptr : found->second;
}
Clip* BetSpots::chipHolder(int index) const {
    const auto found = holders.find(index);
    return found == holders.end() ? nullptr : found->second;
}
Clip* BetSpots::racetrack() const {
    return nullptr;
}
Clip* BetSpots::winMarker() const {
    return nullptr;
}
Clip* BetSpots::placeBetsBlink() const {
    return child<Clip>("placeBetsBlink");
}
Clip* BetSpots::gameProgressBlink() const {
    return child<Clip>("gameProgressBlink");
}
Clip* BetSpots::panelArrowbtn() const {
    return child<Clip>("panelArrowbtn");
}
Clip* BetSpots::logout() const {
    return child<Clip>("logout");
}
Clip* BetSpots::trvBtn() const {
    return child<Clip>("trvBtn");
}
void BetSpots::lightNames(const std::string&, bool) {}
void BetSpots::racetrackOver(int) {}
void BetSpots::racetrackOut(int) {}
void BetSpots::racetrackUp(int) {}
void BetSpots::settlementEnded() {}

}  // namespace roulette
