#pragma once

#include "display/Clip.h"

#include <functional>
#include <vector>

namespace roulette {

class TextField;

// The racetrack's called bets as buttons beside the racetrack: "jeuZero", "finales" (opens the
// digits "finale0" to "finale9", one tap each a finale en plein), "cheval" (opens the pairs
// "cheval" + first + second of `CalledBets::kChevalPairs`) and the neighbour count "less",
// "count" (what it counts too: "NEIGHBOURS", "2 EACH SIDE") and "more", from 1 to 9. A tap of a bet calls `onBet` with
// its spots; a count step calls `onCount` with the new count, which `showCount` then shows. Laid across (a row, the
// opened list above it at the right end of `span`, clear of what lies above the row's left end)
// or down (a column, the opened list below it in two columns).
class CalledBetsBar : public Clip {
public:
    // The height of a button: at least 36 stage units on the tablet, and on the phone, whose
    // tables are drawn smaller, still about 29.
    static constexpr double kButtonHeight = 50;
    static constexpr double kGap = 6;
    // The width of the column laid down; the row laid across is wider.
    static constexpr double kColumnWidth = 100;

    explicit CalledBetsBar(bool across, double span = kColumnWidth);

    std::function<void(const std::vector<int>&)> onBet;
    std::function<void(int)> onCount;

    void showCount(int count);
    [[nodiscard]] int shownCount() const { return count; }
    // A button by its name, in the bar or in either list; nullptr for none.
    [[nodiscard]] Clip* button(const QString& name) const;
    // Moves the opened lists along the row (across only), to keep them clear of the shell's
    // panels above the row.
    void setListLeft(double x);
    // The list opened by "finales" or "cheval", or none.
    [[nodiscard]] bool finalesOpen() const;
    [[nodiscard]] bool chevalOpen() const;

private:
    Clip* addButton(const QString& name, const QString& label, double width);
    void openList(Clip* list);
    void place(const std::vector<int>& spots);

    Clip* finales = nullptr;
    Clip* cheval = nullptr;
    TextField* countText = nullptr;
    int count = 0;
};

}  // namespace roulette
