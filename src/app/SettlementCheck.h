#pragma once

#include "games/SpotStake.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roulette {

// Checks a game the client settled on the screen against the balance the casino reports after
// it: the casino's balance after the bets plus the winnings shown must be the balance it
// reports next, to the cent.
//
// A balance can also move for reasons the client cannot see (a deposit, the same account
// played elsewhere, a casino that settles later). So a difference is taken for a result or
// winnings that were not the casino's only when nothing else can account for it: the casino's
// answer to the bets took exactly the stakes from the balance the bets were sent from, and what
// the casino's balance moved by since is exactly what these bets pay on another number. Any
// other difference is only traced.
class SettlementCheck {
public:
    // The game as it was settled on the screen.
    struct Settled {
        double balanceBeforeBets = 0;   // the balance the bets were sent from
        double balanceAfterBets = 0;    // the casino's, in its answer to the bets
        std::vector<SpotStake> stakes;  // the spots it took, with their stakes and winners
        int numberShown = -1;
        double winningsShown = 0;
        std::string gameNumber;  // for what is told of the game
    };

    enum class Outcome { Agrees, Differs, NotJudged };
    struct Judgement {
        Outcome outcome = Outcome::Agrees;
        std::int64_t reportedCents = 0;
        std::int64_t shownCents = 0;     // the balance the result and winnings shown make
        std::vector<int> casinoNumbers;  // with Differs: the numbers that pay what the casino paid
        std::string reason;              // with NotJudged: what else may have moved the balance
        int numberShown = -1;
        std::string gameNumber;
    };

    // A settled game waits for the next balance; it replaces one still waiting.
    void expect(Settled game);
    // New bets move the balance: a game still waiting is not judged.
    void forget() { waiting.reset(); }
    [[nodiscard]] bool expecting() const { return waiting.has_value(); }
    // Judges the game waiting, once; nothing when none waits.
    [[nodiscard]] std::optional<Judgement> balanceReported(double balance);

    // The amount in whole cents, after the rounding of every amount to 5 decimals.
    [[nodiscard]] static std::int64_t cents(double amount);
    // What the stakes pay on `number`, summed as the settlement sums them.
    [[nodiscard]] static double winningsOn(const std::vector<SpotStake>& stakes, int number);

private:
    std::optional<Settled> waiting;
};

}  // namespace roulette
