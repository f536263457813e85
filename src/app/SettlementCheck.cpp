/*
 * Compares in whole cents the balance a finished game should have left with the one reported next,
 * and on a mismatch tries the numbers that would explain it. A game handed to expect is kept until
 * balanceReported takes it out, so one game gives at most one judgement. Amounts are summed as
 * doubles, corrected after each addition, and become integers for the comparisons.
 */
#include "app/SettlementCheck.h"

#include "utilities/Utils.h"

#include <cmath>

namespace roulette {

namespace {

constexpr int kLowestNumber = 0;
constexpr int kHighestNumber = 36;

}  // namespace

void SettlementCheck::expect(Settled game) {
    waiting = std::move(game);
}

// llround takes the nearest cent where a plain cast would cut: 0.29 * 100 is a little under 29 as
// a double and still gives 29.
std::int64_t SettlementCheck::cents(double amount) {
    return std::llround(Utils::floatCorrection(amount) * 100);
}

double SettlementCheck::winningsOn(const std::vector<SpotStake>& stakes, int number) {
    double sum = 0;
    // settle runs on a copy, so trying one number leaves the caller's stakes as they were for the
    // next.
    for (SpotStake stake : stakes) {
        if (stake.settle(number)) {
            sum = Utils::floatCorrection(sum + stake.winAmount);
        }
    }
    return sum;
}

std::optional<SettlementCheck::Judgement> SettlementCheck::balanceReported(double balance) {
    if (!waiting) {
        return std::nullopt;
    }
    // Taken out and cleared before judging, so that no return below leaves the game waiting.
    const Settled game = std::move(*waiting);
    waiting.reset();

    Judgement judgement;
    judgement.numberShown = game.numberShown;
    judgement.gameNumber = game.gameNumber;
    judgement.reportedCents = cents(balance);
    judgement.shownCents = cents(game.balanceAfterBets) + cents(game.winningsShown);
    if (judgement.reportedCents == judgement.shownCents) {
        return judgement;
    }
    double staked = 0;
    for (const SpotStake& stake : game.stakes) {
        staked = Utils::floatCorrection(staked + stake.amount());
    }
    judgement.outcome = Outcome::NotJudged;
    // With 100.00 before and stakes of 5.00, the answer must say 95.00: 10000 - 500 = 9500.
    if (cents(game.balanceBeforeBets) - cents(staked) != cents(game.balanceAfterBets)) {
        judgement.reason = "the answer to the bets moved the balance by more than the stakes";
        return judgement;
    }
    // When the balance has not moved, paid is 0 and matches each number on which the stakes win
    // nothing. The number shown is tried as well.
    const std::int64_t paid = judgement.reportedCents - cents(game.balanceAfterBets);
    for (int number = kLowestNumber; number <= kHighestNumber; ++number) {
        if (cents(winningsOn(game.stakes, number)) == paid) {
            judgement.casinoNumbers.push_back(number);
        }
    }
    if (judgement.casinoNumbers.empty()) {
        judgement.reason = "what the balance moved by is no payout of these bets";
        return judgement;
    }
    judgement.outcome = Outcome::Differs;
    return judgement;
}

}  // namespace roulette
