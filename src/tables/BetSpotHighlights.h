#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace roulette {

// The coverage table: integer lists under a name, whose elements are spot indices.
// - "BS" + index for every spot from 40 to 165 (126 entries): an outside spot (40 to 51,
//   160 to 165) lists its own index first, then the straight-up indices of its numbers in
//   ascending order; an inside spot lists only the straight-up indices of its numbers.
//   Straight-up spots have no entry.
// - "NB" + k for the racetrack areas k = 0 to 39 (40 entries): the straight-up indices of
//   the numbers of that racetrack bet, in placement order. Areas 0, 1 and 3 are the tiers
//   (12 numbers), orphelins (8) and voisins du zéro (17) sectors; area 2 is 0 and areas 4 to
//   39 the numbers 1 to 36, each with the two numbers on either side of it on the wheel.
// Names are upper case ("BS44", "NB7"); callers upper-case spot and area names first.
class BetSpotHighlights {
public:
    static constexpr int kRacetrackAreas = 40;
    static constexpr int kTiersArea = 0;
    static constexpr int kOrphelinsArea = 1;
    static constexpr int kVoisinsArea = 3;

    // The list under `name`, or nullptr when the table has no such entry.
    [[nodiscard]] static const std::vector<int>* find(std::string_view name);
    // Every entry name, "BS" entries first in index order, then "NB" entries.
    [[nodiscard]] static const std::vector<std::string>& names();
    [[nodiscard]] static std::size_t size();

    // How many different numbers the spots cover together, by this table: a spot above 39
    // counts the elements of its "BS" entry except its own index, a straight-up spot counts
    // itself. Zero counts once however many spots cover it. Indices that are no spot count
    // nothing.
    [[nodiscard]] static std::size_t countCovered(const std::vector<int>& spots);

    // The numbers (0 to 36) of a racetrack area, in placement order; empty outside 0 to 39.
    [[nodiscard]] static std::vector<int> racetrackNumbers(int area);
};

}  // namespace roulette
