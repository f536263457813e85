#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace roulette {

// A called bet of the racetrack, as the player chooses it.
struct CalledBet {
    enum class Kind { JeuZero, FinaleEnPlein, FinaleACheval };
    Kind kind = Kind::JeuZero;
    int first = 0;   // the final digit (finale en plein) or the first of the two (à cheval)
    int second = 0;  // the second final digit (à cheval)

    friend bool operator==(const CalledBet&, const CalledBet&) = default;
};

// The called bets of the racetrack as the bet spots they put one chip on each,
// in placement order, and the neighbour bets of a number with a count chosen from 1 to 9.
// An invalid request (a digit outside 0 to 9, a pair of final digits not in `kChevalPairs`,
// a count outside 1 to 9, a number outside 0 to 36) yields nothing; a valid one never yields
// an empty list, and no spot twice.
class CalledBets {
public:
    static constexpr int kMinNeighbours = 1;
    static constexpr int kMaxNeighbours = 9;
    // How many numbers on each side a tap on a racetrack number bets on until the player
    // chooses another count.
    static constexpr int kDefaultNeighbours = 2;

    // The pairs of final digits of "finales à cheval", smaller digit first.
    static constexpr std::array<std::pair<int, int>, 13> kChevalPairs = {
        {{0, 3}, {1, 2}, {1, 4}, {2, 3}, {2, 5}, {3, 6}, {4, 5}, {4, 7}, {5, 6}, {5, 8}, {6, 9}, {7, 8}, {8, 9}}};

    // Jeu zéro: the splits 0/3, 12/15 and 32/35, then the straight-up 26.
    [[nodiscard]] static const std::vector<int>& jeuZero();
    // Finale en plein: a straight-up on every number ending in `digit`, ascending.
    [[nodiscard]] static std::optional<std::vector<int>> finaleEnPlein(int digit);
    // Finale à cheval: for every ten (0 to 30), the split of the two numbers ending in the two
    // digits when they lie side by side on the layout; a number of that ten without its
    // partner (the other is past 36 or not beside it) gets a straight-up. Either digit order.
    [[nodiscard]] static std::optional<std::vector<int>> finaleACheval(int first, int second);
    // Any of the three above.
    [[nodiscard]] static std::optional<std::vector<int>> spots(const CalledBet& bet);

    // The straight-ups of `number` and `count` numbers on each side of it on the wheel, in the
    // order the racetrack shows them (left to right): with the default count, exactly the
    // straight-ups a tap on the number's racetrack area places.
    [[nodiscard]] static std::optional<std::vector<int>> neighbours(int number, int count);

    // The split spot of two numbers side by side on the layout (0 lies beside 1, 2 and 3), in
    // either order; nothing when there is no such split spot.
    [[nodiscard]] static std::optional<int> splitIndex(int a, int b);
};

}  // namespace roulette
