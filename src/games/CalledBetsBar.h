#pragma once

#include "display/Clip.h"

#include <functional>
#include <vector>

namespace roulette {

class ShapeClip;
class TextField;

// The racetrack's called bets as buttons beside the racetrack: "jeuZero", "finales" (opens the
// digits "finale0" to "finale9", one tap each a finale en plein), "cheval" (opens the pairs
// "cheval" + first + second of `CalledBets::kChevalPairs`) and the neighbour count "less",
// "count" (what it counts too: "NEIGHBOURS", "2 EACH SIDE") and "more", from 1 to 9. A tap of a bet calls `onBet` with
// its spots; a count step calls `onCount` with the new count, which `showCount` then shows. Laid across (a row, the
// opened list above it at the right end of `span`, clear of what lies above the row's left end)
// or down (a column, the opened list below it in two columns). Laid as a panel, it is the whole
// racetrack as buttons a finger can use on a small stage: the sectors "nb0" (tiers), "nb1"
// (orphelins) and "nb3" (voisins du zéro), which call `onSector` with their racetrack area, the
// called bets and the count over an opaque plate, a line "hint" that says a tapped number places
// its neighbour bet, and the opened list on a plate of its own right of the panel.
class CalledBetsBar : public Clip {
public:
    enum class Layout { Across, Down, Panel };
    // The height of a button: at least 36 stage units on the tablet, and on the phone, whose
    // tables are drawn smaller, still about 29.
    static constexpr double kButtonHeight = 50;
    static constexpr double kGap = 6;
    // The width of the column laid down; the row laid across is wider.
    static constexpr double kColumnWidth = 100;
    // The panel's width and its buttons' height, over 7 mm on the phone's reference screen.
    static constexpr double kPanelWidth = 188;
    static constexpr double kPanelButtonHeight = 56;
    // An opened list of the panel: four columns of buttons right of the panel.
    static constexpr double kPanelListWidth = 4 * 62 + 3 * kGap;

    explicit CalledBetsBar(Layout layout, double span = kColumnWidth);

    std::function<void(const std::vector<int>&)> onBet;
    std::function<void(int)> onCount;
    std::function<void(int area)> onSector;

    void showCount(int count);
    [[nodiscard]] int shownCount() const { return count; }
    // A button by its name, in the bar or in either list; nullptr for none.
    [[nodiscard]] Clip* button(const QString& name) const;
    // Moves the opened lists along the row (across only), to keep them clear of the shell's
    // panels above the row.
    void setListLeft(double x);
    // The panel's plate from its top down `height` units (the panel only).
    void fitPanel(double height);
    // The list opened by "finales" or "cheval", or none.
    [[nodiscard]] bool finalesOpen() const;
    [[nodiscard]] bool chevalOpen() const;

private:
    Clip* addButton(const QString& name, const QString& label, double width);
    void openList(Clip* list);
    void place(const std::vector<int>& spots);
    // `bets` are jeu zéro, finales, à cheval, − and +; `digits` and `pairs` the lists' buttons.
    void layOutAcross(const std::vector<Clip*>& bets, const std::vector<Clip*>& digits, const std::vector<Clip*>& pairs,
                      double span);
    void layOutDown(const std::vector<Clip*>& bets, const std::vector<Clip*>& digits, const std::vector<Clip*>& pairs);
    void layOutPanel(const std::vector<Clip*>& bets, const std::vector<Clip*>& digits, const std::vector<Clip*>& pairs);

    Layout layout;
    Clip* finales = nullptr;
    Clip* cheval = nullptr;
    TextField* countText = nullptr;
    TextField* hint = nullptr;
    ShapeClip* plate = nullptr;
    int count = 0;
};

}  // namespace roulette
