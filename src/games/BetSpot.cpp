#include "games/BetSpot.h"

#include "games/BetSpots.h"

namespace roulette {

BetSpot::BetSpot(BetSpots& owner, Clip* spotArt) : table(owner), art(spotArt) {
    addChild("target", art);
}

void BetSpot::placeChip() {}
bool BetSpot::placeBetOnTable(double, bool) {
    return false;
}
void BetSpot::undo() {}
void BetSpot::clean() {}
void BetSpot::repeat() {}
void BetSpot::doubleBet() {}
bool BetSpot::isWinningNumber(int) {
    return false;
}
void BetSpot::highlight() {}
void BetSpot::hideHighlight() {}
void BetSpot::enable() {}
void BetSpot::disable() {}
void BetSpot::chipAmount(double value) {
    stake.setAmount(value);
}
void BetSpot::winnings(double value) {
    stake.winAmount = value;
}
void BetSpot::touchOver() {}
void BetSpot::touchOut() {}
void BetSpot::exactAmountTip() {}
void BetSpot::ensureStack() {}
void BetSpot::removeStack() {}
void BetSpot::labelStack(double, double) {}
std::string BetSpot::spotName() const {
    return name().toStdString();
}

}  // namespace roulette
