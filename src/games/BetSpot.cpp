/*
 * Lets one layout spot take chips, show them as a labelled stack and settle for a result. A tap
 * runs through placeChip to placeBetOnTable, where the table's checks and the spot's own maximum
 * come before any change to the stake; the tap is then announced whether or not the chip was
 * taken. Stake figures live in SpotStake, while the drawn chip sits in a holder that the table
 * supplies. Without that holder no chip is accepted.
 */
#include "games/BetSpot.h"

#include "games/BetSpots.h"
#include "games/ChipGraphic.h"
#include "games/MobileChips.h"
#include "platform/EventNames.h"
#include "ui/Language.h"
#include "utilities/Debug.h"
#include "utilities/Utils.h"

#include <optional>

namespace roulette {
namespace {

std::string withBet(const char* key, double amount) {
    return Utils::replace(Language::getInstance().getProperty(key), "#bet#", Utils::shortestDecimal(amount));
}

}  // namespace

BetSpot::BetSpot(BetSpots& owner, Clip* spotArt) : table(owner), art(spotArt) {
    addChild(QStringLiteral("target"), art);
    setOpacity(0);
    setButtonMode(true);
    setMouseChildren(false);
}

void BetSpot::placeChip() {
    placeChip(chips != nullptr ? chips->selectedChip() : 0);
}

void BetSpot::placeChip(double value) {
    placeBetOnTable(value);
    table.bringToTop(mainChip, id());
    table.dispatchEvent(EventParams(events::kSendChip, {this, TappedChip{value}}));
}

bool BetSpot::placeBetOnTable(double value, bool updateTotals) {
    // A spot that got no data from the bet-spot document has no holder and cannot settle.
    if (mainChip == nullptr)
        return false;
    // A refused chip is refused whatever its text says, even where the language document has
    // no text for the refusal.
    std::optional<std::string> refusal;
    // The checks run from table-wide to spot-specific and stop at the first failure, so a chip
    // that breaks several rules shows one message. Nothing has been changed yet, so a refusal
    // leaves the stake and the undo order as they were.
    if (!table.balanceCheck(value))
        refusal = Language::getInstance().getProperty("notenoughmoney");
    else if (!table.bonusCheck(*this))
        refusal = Language::getInstance().getProperty("lowriskcommonmsg");
    else if (!table.limitsCheck(id(), value))
        refusal = withBet("maxtablebetis", table.max());
    else if (!stake.fitsMaximum(value))
        refusal = withBet("maxbetis", max());
    if (refusal) {
        table.hideTip();
        table.showTip(*refusal, mainChip, id());
        return false;
    }

    stake.addChip(value);
    table.updateChipsArray(*this);
    ensureStack();
    setVisible(true);
    if (mainChip != nullptr) {
        mainChip->setVisible(true);
        mainChip->setOpacity(1);
        mainChip->setMouseEnabled(false);
        mainChip->setMouseChildren(false);
    }
    labelStack(chipAmount(), chipAmount());
    // This second call decides the colour: the label shows the whole stake, but the stack keeps
    // the colour of the chip just added. After a 10 on top of a 5, the text is for 15 and the
    // colour for 10.
    labelStack(chipAmount(), value);
    if (chip->label().contains(QLatin1Char('+'))) {
        table.updateTip(Utils::shortestDecimal(chipAmount()));
        exactAmountTip();
    }
    // With updateTotals false the table's running balance stays as it was until updateBets is
    // called, so a caller placing several chips has to do that itself.
    if (updateTotals)
        table.updateBets();
    table.hideTip();
    if (stake.belowMinimum())
        table.showTip(withBet("minbetis", min()), mainChip, id());
    return true;
}

void BetSpot::undo() {
    if (!stake.undoChip())
        return;
    if (!stake.hasStake())
        removeStack();
    else
        labelStack(chipAmount(), Utils::getChipColor(chipAmount()));
}

void BetSpot::clean() {
    stake.clean();
    removeStack();
}

void BetSpot::repeat() {
    clean();
    if (lastbet() > 0) {
        ensureStack();
        chipAmount(lastbet());
    }
}

// Works from the last bet and replaces the present stake instead of adding to it: a last bet of 5
// gives 10 whatever lies here now. Past the maximum the stake stays untouched and a tip says why.
void BetSpot::doubleBet() {
    if (lastbet() <= 0)
        return;
    if (stake.doubleFitsMaximum()) {
        clean();
        ensureStack();
        chipAmount(Utils::floatCorrection(lastbet() * 2));
    } else {
        table.hideTip();
        table.showTip(withBet("maxbetis", max()), mainChip, id());
    }
}

bool BetSpot::isWinningNumber(int number) const {
    return stake.hasStake() && stake.winsOn(number);
}

// A win turns the stack's label from the stake into the winnings. A losing spot is left as it is;
// the table cleans it after this returns false.
bool BetSpot::settle(int number) {
    if (!stake.settle(number))
        return false;
    Debug::log("WINNINGS FOR " + std::to_string(id()) + ": " + Utils::shortestDecimal(stake.winAmount));
    winnings(stake.winAmount);
    return true;
}

void BetSpot::highlight() {
    setOpacity(lit);
}

void BetSpot::hideHighlight() {
    setOpacity(0);
}

void BetSpot::enable() {
    open = true;
    setVisible(true);
    setButtonMode(true);
    onPointerOver = [this](Clip&) { touchOver(); };
    onPointerOut = [this](Clip&) { touchOut(); };
    onPointerUp = [this](Clip&) {
        // In neighbour mode the table uses up the tap, and the spot must not add a chip of its own
        // as well.
        if (!table.takeTapForNeighbours(*this))
            placeChip();
    };
}

// Hiding the spot does not hide its chips, since the stack is a child of the holder and the holder
// belongs to the table.
void BetSpot::disable() {
    open = false;
    setOpacity(0);
    setVisible(false);
    setButtonMode(false);
    onPointerOver = nullptr;
    onPointerOut = nullptr;
    onPointerUp = nullptr;
}

void BetSpot::chipAmount(double value) {
    Debug::log("BetSpot: setChipAmount(val: " + Utils::shortestDecimal(value) + "):" + spotName());
    stake.setAmount(value);
    if (value > 0) {
        ensureStack();
        labelStack(value, value);
    }
}

// A value of 0 or less cleans the stake too, not just the winnings figure.
void BetSpot::winnings(double value) {
    stake.winAmount = value;
    if (value > 0) {
        ensureStack();
        labelStack(value, value);
    } else {
        clean();
    }
}

void BetSpot::touchOver() {
    table.highlight(spotName());
    exactAmountTip();
    setVisible(true);
    if (stake.belowMinimum()) {
        table.hideTip();
        table.showTip(withBet("minbetis", min()), mainChip, id());
    }
}

void BetSpot::touchOut() {
    setOpacity(0);
    table.hideTip();
    table.hideHighlights(spotName());
}

void BetSpot::exactAmountTip() {
    if (chip != nullptr && chip->label().contains(QLatin1Char('+')))
        table.showTip(Utils::shortestDecimal(chipAmount()), mainChip, id(), false);
}

// Can be called repeatedly: an existing stack is kept, and a spot without a holder stays without
// one, which is why labelStack tests for null.
void BetSpot::ensureStack() {
    if (chip != nullptr || mainChip == nullptr)
        return;
    chip = mainChip->addChild(QStringLiteral("stack"),
                              new ChipGraphic(table.stackChipDiameter(), table.stackChipDiameter() * 0.36));
}

void BetSpot::removeStack() {
    if (chip == nullptr)
        return;
    mainChip->removeChild(chip);
    chip = nullptr;
}

void BetSpot::labelStack(double amount, double colourValue) {
    if (chip == nullptr)
        return;
    chip->setLabel(QString::fromStdString(Utils::formatChipText(amount)));
    chip->colour(colourValue);
}

std::string BetSpot::spotName() const {
    return name().toStdString();
}

}  // namespace roulette
