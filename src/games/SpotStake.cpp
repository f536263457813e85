/*
 * Keeps a running stake beside the list of tapped chips and settles it against a winning number.
 * Adding and undoing a chip change both, while `setAmount` changes the stake alone, so the chips
 * need not add up to it.
 */
#include "games/SpotStake.h"

#include "utilities/Utils.h"

namespace roulette {

bool SpotStake::fitsMaximum(double value) const {
    return Utils::floatCorrection(stake + value) <= Utils::floatCorrection(maxBet);
}

void SpotStake::addChip(double value) {
    stake = Utils::floatCorrection(stake + value);
    chips.push_back(value);
}

bool SpotStake::undoChip() {
    if (chips.empty())
        return false;
    stake = Utils::floatCorrection(stake - chips.back());
    chips.pop_back();
    return true;
}

bool SpotStake::hasStake() const {
    return Utils::floatCorrection(stake) > 0;
}

bool SpotStake::belowMinimum() const {
    return hasStake() && Utils::floatCorrection(stake) < Utils::floatCorrection(minBet);
}

void SpotStake::clean() {
    chips.clear();
    stake = 0;
    winAmount = 0;
}

bool SpotStake::doubleFitsMaximum() const {
    return Utils::floatCorrection(lastBetAmount * 2) <= Utils::floatCorrection(maxBet);
}

void SpotStake::setWinners(const std::string& documentText) {
    // The added commas let `winsOn` look for a whole number: ",4," is not found in ",14,24,". The
    // text must have no blanks around its numbers.
    winners = "," + documentText + ",";
}

bool SpotStake::winsOn(int number) const {
    std::string key = ",";
    key += std::to_string(number);
    key += ',';
    return winners.find(key) != std::string::npos;
}

bool SpotStake::settle(int number) {
    if (!hasStake())
        return false;
    // Recorded before the win is checked, so a lost stake can be doubled or repeated too. On a
    // loss `winAmount` keeps its value until `clean`.
    lastBetAmount = stake;
    if (!winsOn(number))
        return false;
    winAmount = Utils::floatCorrection(stake * betpayout);
    return true;
}

}  // namespace roulette
