#pragma once

#include <string>

namespace roulette {

// What the neighbour count of the racetrack's buttons says: the count and what it counts, in
// two lines ("NEIGHBOURS", "2 EACH SIDE"), and, where the table's numbers place neighbour bets,
// what a tapped number does; from the language document when it has the texts.
class NeighbourCountText {
public:
    [[nodiscard]] static std::string title();
    [[nodiscard]] static std::string perSide(int count);
    [[nodiscard]] static std::string tapHint(int count);
};

}  // namespace roulette
