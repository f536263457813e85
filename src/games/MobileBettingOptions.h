#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"

#include <string>

namespace roulette {

class ColorMatrixFilter;
class TextField;
struct Platform;

// The bar of betting options beside the table: repeat (`repeatMC`), double (`doubleBetMC`),
// undo (`undoMC`) and the racetrack toggle (`nsMC`). Each button has a background `bg` with
// the frames "on" and "disable" and an icon `icon`; the first three a label `label`, the
// repeat button also a blink graphic `blink` that stays hidden. Disabled buttons take no taps
// and carry the grey filter.
//
// Repeat and double share one place: exactly one of them is visible at any time. Their three
// states are closed (REPEAT shown, grey), REPEAT open and DOUBLE open (see `checkForRepeatAndDouble`
// and the taps). Taps on repeat, double and undo act only while the game state is BETS_OPEN or
// BETS_CLOSING; the racetrack toggle acts whenever it is open.
//
// Notifications, without arguments: "Repeat", "DoubleBet", "Undo", "ShowHideNeighbourSpecialBets".
class MobileBettingOptions : public Clip, public EventDispatcher {
public:
    explicit MobileBettingOptions(Platform& platform, QGraphicsItem* parent = nullptr);

    // Labels through checkText, backgrounds, every button closed.
    void initialize();
    // Sets the buttons side by side, left to right in the order they stack (repeat or double,
    // undo, the special-bets toggle), for a screen with more room across than down.
    void arrangeInRow();
    // Records the last bet total and opens repeat (and double) when the funds cover it during
    // betting, closes them otherwise; always opens the racetrack toggle.
    void checkForRepeatAndDouble(double lastBetAmount);
    void enableRepeatAndDouble();
    void disableRepeatAndDouble();
    void enableUndo();
    void disableUndo();
    void enableNS();
    void disableNS();
    // Closes every button.
    void disableBettingOptions();

    [[nodiscard]] double lastBet() const { return lastBetTotal; }
    [[nodiscard]] Clip* repeatMC() const { return repeatButton; }
    [[nodiscard]] Clip* doubleBetMC() const { return doubleButton; }
    [[nodiscard]] Clip* undoMC() const { return undoButton; }
    [[nodiscard]] Clip* nsMC() const { return nsButton; }
    // Whether a button takes taps, and whether it carries the grey filter.
    [[nodiscard]] static bool open(const Clip& button);
    [[nodiscard]] static bool greyed(const Clip& button);
    // The label text shown on a button, and the text it was cut from.
    [[nodiscard]] static std::string labelText(const Clip& button);
    [[nodiscard]] static std::string fullLabelText(const Clip& button);

private:
    void repeatTapped();
    void doubleTapped();
    void undoTapped();
    void showRepeat();
    static void setOpen(Clip& button, bool on, const char* labelColour);
    static void setGrey(Clip& button, bool on);

    Clip* repeatButton = nullptr;
    Clip* doubleButton = nullptr;
    Clip* undoButton = nullptr;
    Clip* nsButton = nullptr;
    double lastBetTotal = 0;
};

}  // namespace roulette
