#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"

#include <string>
#include <vector>

namespace roulette {

class ChipGraphic;
class ShapeClip;
struct Platform;

// The chip selector: a row of chip graphics "chip1" to "chip7" and the selection ring
// `chipSelectorMC`. It is open only while betting is open; chips worth more than the amount
// still available are greyed and cannot be picked, and the selection steps down one chip per
// `updateChips` while the chosen chip is too dear. Each pick is announced as "buttonClick"
// (a GeneralButtonEvent: the tapped chip's Clip* and, as id, the value cut to an integer).
class MobileChips : public Clip, public EventDispatcher {
public:
    static constexpr int kChipGraphics = 7;

    explicit MobileChips(Platform& platform);
    ~MobileChips() override;

    // Builds the chips from the comma-separated list, selects the first and closes the selector.
    void generateChips(const std::string& chipAmounts);
    // Opens the selector, then `updateChips(amount)`.
    void enableChips(double amount);
    // Greys out and closes the chips above `amount`; from BETS_CLOSED on every chip is closed.
    void updateChips(double amount);
    // Closes every chip, grey, and hides the ring.
    void disableChips();
    // Lays the chips offered out again in one row `width` wide (in the selector's own units),
    // each chip, with the ring around the chosen one, as large as its share of the row leaves
    // room for, and never larger than built. Call after `generateChips`.
    void fitRow(double width);
    // The value at `position` as a number; 0 outside the list.
    [[nodiscard]] double getChipValue(int position) const;

    [[nodiscard]] double selectedChip() const { return selectedValue; }
    void selectedChip(double value) { selectedValue = value; }
    [[nodiscard]] int selectedChipIndex() const { return selectedIndex; }
    void selectedChipIndex(int index) { selectedIndex = index; }
    [[nodiscard]] const std::vector<std::string>& chipsArray() const { return values; }

    // The graphic of chip n (1 to 7), or nullptr.
    [[nodiscard]] ChipGraphic* chip(int n) const;
    [[nodiscard]] ShapeClip* chipSelectorMC() const { return ring; }

private:
    void select(int position);
    void moveRing(int position);
    void drawRing(double radius, double thickness);
    // How many values have a graphic.
    [[nodiscard]] int offered() const;

    Platform& platform;
    std::vector<ChipGraphic*> graphics;
    ShapeClip* ring = nullptr;
    std::vector<std::string> values;
    double selectedValue = 0;
    int selectedIndex = 0;
};

}  // namespace roulette
