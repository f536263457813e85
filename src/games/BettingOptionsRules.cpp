/*
 * Stateless checks for repeating and doubling the last bet; callers pass in amounts and game
 * state, and the last two functions read the funds from the balance store.
 */
#include "games/BettingOptionsRules.h"

#include "games/GameState.h"
#include "stores/Balance.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

namespace roulette {

bool BettingOptionsRules::tapsAct(int state) {
    return state == GameState::BETS_OPEN || state == GameState::BETS_CLOSING;
}

// A last bet of 0 never opens repeat; a last bet of 10 with funds of exactly 10 does while the
// state is in range.
bool BettingOptionsRules::repeatOpens(double lastBet, double funds, int state) {
    const double bet = Utils::floatCorrection(lastBet);
    return bet > 0 && Utils::floatCorrection(funds) >= bet && state >= GameState::BETS_OPEN &&
           state < GameState::BETS_CLOSED;
}

// The limit itself is allowed: a last bet of 50 passes a maximum of 100.
bool BettingOptionsRules::doubleWithinTableMax(double lastBet, double tableMax) {
    return Utils::floatCorrection(2 * lastBet) <= Utils::floatCorrection(tableMax);
}

bool BettingOptionsRules::doubleFollowsRepeat(double lastBet, double balance, double tableMax) {
    return Utils::floatCorrection(balance) >= Utils::floatCorrection(2 * lastBet) &&
           doubleWithinTableMax(lastBet, tableMax);
}

double BettingOptionsRules::currentRepeatFunds() {
    return Utils::toNumber(Balance::getInstance().getProperty(GlobalConfig::AAMS ? "session_balance" : "balance"));
}

double BettingOptionsRules::currentBalance() {
    return Utils::toNumber(Balance::getInstance().getProperty("balance"));
}

}  // namespace roulette
