#pragma once

#include "display/Clip.h"
#include "games/SpotStake.h"

#include <string>
#include <vector>

namespace roulette {

class BetSpots;
class ChipGraphic;
class MobileChips;

// One place of the layout that takes chips. Holds the stake as a stack of chips drawn in its
// chip holder, checks every new chip against the table's checks and its own maximum, undoes
// single chips, rebuilds the last stake for repeat and double, and settles itself for a
// result. Its own opacity is the highlight: 0 when not lit, `transparency` when lit.
// The spot lives on exactly one table, which outlives it.
// The value of the chip a tap tried, carried to the other view with the tap: the selector may
// have stepped down to a smaller chip in between, when the tap left less than its chip.
struct TappedChip {
    double value = 0;
};

class BetSpot : public Clip {
public:
    static constexpr double kLitOpacity = 0.7;

    // Takes ownership of `art` (the spot art with two frames) as its only child.
    BetSpot(BetSpots& table, Clip* art);

    // One tap: tries one chip of the selected value, raises the stack and announces
    // "SendChip" on the table with this spot and the chip's value (a `TappedChip`), whether or
    // not the chip was taken.
    void placeChip();
    // The same tap with a chip of `value`: the other view's copy of a tap.
    void placeChip(double value);
    // The table's checks, the spot maximum and the placement of one chip; true when taken.
    bool placeBetOnTable(double value, bool updateTotals = true);
    // Removes the most recent tapped chip; nothing when none.
    void undo();
    // No chips, stake 0, winnings 0, no stack; the last bet stays.
    void clean();
    // The stake becomes the last bet (no checks).
    void repeat();
    // The stake becomes twice the last bet, unless that passes the spot maximum.
    void doubleBet();
    // Whether the spot has a stake and wins on `number`; changes nothing.
    [[nodiscard]] bool isWinningNumber(int number) const;
    // Records a stake above 0 as the last bet and settles for `number`: a winning spot takes
    // stake × payout as its winnings. True if the spot won.
    [[nodiscard]] bool settle(int number);

    void highlight();
    void hideHighlight();
    void enable();
    void disable();
    [[nodiscard]] bool enabled() const { return open; }

    // Accessors.
    [[nodiscard]] double chipAmount() const { return stake.amount(); }
    // Traces the new stake and, above 0, labels and colours the stack for it.
    void chipAmount(double value);
    [[nodiscard]] double min() const { return stake.minBet; }
    void min(double value) { stake.minBet = value; }
    [[nodiscard]] double max() const { return stake.maxBet; }
    void max(double value) { stake.maxBet = value; }
    [[nodiscard]] Clip* chipMC() const { return mainChip; }
    void chipMC(Clip* holder) { mainChip = holder; }
    void chipsMC(MobileChips* selector) { chips = selector; }
    [[nodiscard]] MobileChips* chipsMC() const { return chips; }
    [[nodiscard]] int id() const { return stake.betcodeid; }
    void id(int value) { stake.betcodeid = value; }
    [[nodiscard]] double payout() const { return stake.betpayout; }
    void payout(double value) { stake.betpayout = value; }
    [[nodiscard]] const std::string& desc() const { return stake.betspotname; }
    void desc(const std::string& value) { stake.betspotname = value; }
    // Stored as "," + text + ",".
    [[nodiscard]] const std::string& winners() const { return stake.winnersText(); }
    void winners(const std::string& documentText) { stake.setWinners(documentText); }
    [[nodiscard]] double winnings() const { return stake.winAmount; }
    // Above 0 the stack shows the winnings; 0 empties the spot.
    void winnings(double value);
    [[nodiscard]] double lastbet() const { return stake.lastBetAmount; }
    void lastbet(double value) { stake.lastBetAmount = value; }
    [[nodiscard]] Clip* target() const { return art; }
    [[nodiscard]] double transparency() const { return lit; }
    void transparency(double value) { lit = value; }
    [[nodiscard]] const std::vector<double>& chipsPlaced() const { return stake.chipsPlaced(); }
    // The stack chip while it exists (stake above 0 or winnings shown), else nullptr.
    [[nodiscard]] ChipGraphic* stackChip() const { return chip; }
    // The stake logic, for the table's batch and settlement.
    [[nodiscard]] const SpotStake& stakeState() const { return stake; }

private:
    void touchOver();
    void touchOut();
    void exactAmountTip();
    void ensureStack();
    void removeStack();
    void labelStack(double amount, double colourValue);
    [[nodiscard]] std::string spotName() const;

    BetSpots& table;
    MobileChips* chips = nullptr;
    Clip* mainChip = nullptr;
    ChipGraphic* chip = nullptr;
    SpotStake stake;
    Clip* art;
    double lit = kLitOpacity;
    bool open = false;
};

}  // namespace roulette
