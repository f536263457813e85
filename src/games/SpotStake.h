#pragma once

#include <string>
#include <vector>

namespace roulette {

// The money of one bet spot, without any display: its limits, the stake and the chips tapped
// onto it, the last settled stake, the document data it settles by, and the winnings.
// Every comparison with a limit or with zero is made on amounts passed through
// `floatCorrection`, so 0.1 + 0.2 compares as 0.3.
class SpotStake {
public:
    double minBet = 0;
    double maxBet = 0;
    int betcodeid = 0;
    double betpayout = 0;
    std::string betspotname;
    double winAmount = 0;
    double lastBetAmount = 0;

    [[nodiscard]] double amount() const { return stake; }
    // Sets the stake outright; the tapped chips stay as they are.
    void setAmount(double value) { stake = value; }

    // True when one more chip of `value` keeps the stake within `maxBet`.
    [[nodiscard]] bool fitsMaximum(double value) const;
    // Adds one tapped chip.
    void addChip(double value);
    // Removes the most recent tapped chip; false (and nothing changes) when there is none.
    bool undoChip();
    [[nodiscard]] const std::vector<double>& chipsPlaced() const { return chips; }
    // True when the stake, rounded, is above 0.
    [[nodiscard]] bool hasStake() const;
    // True when the stake is above 0 and below `minBet`.
    [[nodiscard]] bool belowMinimum() const;
    // No chips, stake 0, winnings 0; the last bet stays.
    void clean();

    // Whether doubling the last bet stays within `maxBet`.
    [[nodiscard]] bool doubleFitsMaximum() const;

    // `documentText` is the bet-spot data's winners ("1,2,4,5"); kept as ",1,2,4,5,".
    void setWinners(const std::string& documentText);
    [[nodiscard]] const std::string& winnersText() const { return winners; }
    [[nodiscard]] bool winsOn(int number) const;
    // Records a stake above 0 as the last bet; if the spot wins on `number` with a stake,
    // sets the winnings to stake × payout and returns true.
    [[nodiscard]] bool settle(int number);

private:
    double stake = 0;
    std::vector<double> chips;
    std::string winners;
};

}  // namespace roulette
