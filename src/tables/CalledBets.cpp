/*
 * Turns called bets and neighbour bets into lists of spot indices. Final-digit bets step through
 * the numbers by tens up to 36, and the two-digit kind uses a split where the catalogue has one
 * and straight-ups otherwise. Neighbour bets walk the wheel order around a number. Refused
 * requests give an empty optional.
 */
#include "tables/CalledBets.h"

#include "tables/BetSpotCatalogue.h"

#include <algorithm>

namespace roulette {
namespace {

constexpr int kHighestNumber = 36;
// Wheel positions 0 to 16 (0 to 8) lie on the side of the racetrack that runs against the
// wheel order from left to right; positions 17 to 36 (23 to 26) run with it.
constexpr int kFirstPositionWithTheWheel = 17;

int straight(int number) {
    return *BetSpotCatalogue::straightIndex(number);
}

bool isDigit(int digit) {
    return digit >= 0 && digit <= 9;
}

}  // namespace

const std::vector<int>& CalledBets::jeuZero() {
    // The dereferences rely on the catalogue having these three splits; the list is 156, 87, 107,
    // 29.
    static const std::vector<int> spots = {*splitIndex(0, 3), *splitIndex(12, 15), *splitIndex(32, 35), straight(26)};
    return spots;
}

std::optional<std::vector<int>> CalledBets::finaleEnPlein(int digit) {
    if (!isDigit(digit))
        return std::nullopt;
    std::vector<int> spots;
    for (int number = digit; number <= kHighestNumber; number += 10)
        spots.push_back(straight(number));
    return spots;
}

// Digits 2 and 3 give split 53 (2/3), then 15 and 16 for 12 and 13, which lie in different rows,
// then splits 66 (22/23) and 73 (32/33).
std::optional<std::vector<int>> CalledBets::finaleACheval(int first, int second) {
    const std::pair<int, int> pair{std::min(first, second), std::max(first, second)};
    if (std::find(kChevalPairs.begin(), kChevalPairs.end(), pair) == kChevalPairs.end())
        return std::nullopt;
    std::vector<int> spots;
    for (int ten = 0; ten <= kHighestNumber; ten += 10) {
        const int a = ten + pair.first;
        const int b = ten + pair.second;
        // a is the smaller of the two, so b is past the end as well: digits 7 and 8 stop at 37.
        if (a > kHighestNumber)
            break;
        if (b > kHighestNumber) {
            spots.push_back(straight(a));
        } else if (const auto split = splitIndex(a, b)) {
            spots.push_back(*split);
        } else {
            spots.push_back(straight(a));
            spots.push_back(straight(b));
        }
    }
    return spots;
}

std::optional<std::vector<int>> CalledBets::spots(const CalledBet& bet) {
    switch (bet.kind) {
        case CalledBet::Kind::JeuZero:
            return jeuZero();
        case CalledBet::Kind::FinaleEnPlein:
            return finaleEnPlein(bet.first);
        case CalledBet::Kind::FinaleACheval:
            return finaleACheval(bet.first, bet.second);
    }
    return std::nullopt;
}

std::optional<std::vector<int>> CalledBets::neighbours(int number, int count) {
    const auto position = BetSpotCatalogue::wheelPosition(number);
    if (!position || count < kMinNeighbours || count > kMaxNeighbours)
        return std::nullopt;
    const auto& wheel = BetSpotCatalogue::kWheelOrder;
    const int size = static_cast<int>(wheel.size());
    const int step = *position >= kFirstPositionWithTheWheel ? 1 : -1;
    std::vector<int> spots;
    for (int offset = -count; offset <= count; ++offset) {
        // A remainder can be negative in C++, so size is added and the sum reduced again. For 0
        // with count 2, positions 2, 1, 0, -1, -2 become 2, 1, 0, 36, 35, the numbers 15, 32, 0,
        // 26, 3.
        const int at = ((*position + step * offset) % size + size) % size;
        spots.push_back(straight(wheel[static_cast<std::size_t>(at)]));
    }
    return spots;
}

std::optional<int> CalledBets::splitIndex(int a, int b) {
    // Smaller number first, as the catalogue's lists are ascending; otherwise 4 and 1 would miss
    // the split 1/4.
    const std::vector<int> numbers{std::min(a, b), std::max(a, b)};
    for (int index : BetSpotCatalogue::SPLITS) {
        if (BetSpotCatalogue::numbers(index) == numbers)
            return index;
    }
    return std::nullopt;
}

}  // namespace roulette
