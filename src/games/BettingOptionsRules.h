#pragma once

#include "utilities/ColorMatrix.h"

namespace roulette {

// When the betting options bar lets the player repeat, double and undo. Amounts are
// compared after rounding to 5 decimals. No state of its own: the bar passes the funds,
// limits and game state in, or the `current...` readers take them from the stores.
class BettingOptionsRules {
public:
    BettingOptionsRules() = delete;

    // The longest button label shown whole.
    static constexpr int MAX_CHARS = 7;
    // The filter of a disabled button: every colour channel 0.33 × (red + green + blue),
    // opacity × 0.4, no offsets.
    static constexpr ColorMatrix kGreyFilter = {
        0.33, 0.33, 0.33, 0,   0,  //
        0.33, 0.33, 0.33, 0,   0,  //
        0.33, 0.33, 0.33, 0,   0,  //
        0,    0,    0,    0.4, 0,
    };

    // Repeat, double and undo taps act only while chips may still be changed.
    [[nodiscard]] static bool tapsAct(int state);
    // Repeat opens at betting start (or when the stake falls back to 0): there is a last bet,
    // the funds cover it, and betting is open (BETS_OPEN up to but not including BETS_CLOSED).
    [[nodiscard]] static bool repeatOpens(double lastBet, double funds, int state);
    // The double button may take taps when twice the last bet stays within the table maximum.
    [[nodiscard]] static bool doubleWithinTableMax(double lastBet, double tableMax);
    // After a repeat the bar offers DOUBLE when the balance covers twice the last bet and the
    // table maximum allows it.
    [[nodiscard]] static bool doubleFollowsRepeat(double lastBet, double balance, double tableMax);

    // The funds repeat is checked against: the balance document's "session_balance" in the
    // regulated-session mode (AAMS), its "balance" otherwise.
    [[nodiscard]] static double currentRepeatFunds();
    // The balance document's "balance"; the double is always checked against it.
    [[nodiscard]] static double currentBalance();
};

}  // namespace roulette
