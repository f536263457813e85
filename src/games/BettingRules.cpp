/*
 * Decides whether a chip may join the stakes already on the table, by funds, table maximum and
 * low-risk restrictions, and builds the configuration keys of a spot's limits. Stakes are read
 * through the caller's `hasStake`, so nothing is stored here.
 */
#include "games/BettingRules.h"

#include "tables/BetSpotCatalogue.h"
#include "tables/BetType.h"
#include "utilities/Utils.h"

#include <array>

namespace roulette {
namespace {

using Cat = BetSpotCatalogue;

// `opposite` searches both sides and stops at the first match, so a spot must stand in one pair
// only.
constexpr std::array<std::pair<int, int>, 6> kOpposites = {{
    {Cat::RED, Cat::BLACK},
    {Cat::LOW, Cat::HIGH},
    {Cat::EVEN, Cat::ODD},
    {Cat::kSecondRed, Cat::kSecondBlack},
    {Cat::kSecondLow, Cat::kSecondHigh},
    {Cat::kSecondEven, Cat::kSecondOdd},
}};

// True when both other members of a group of three hold a stake.
template <std::size_t N>
bool othersAllStaked(int index, const std::array<int, N>& group, const std::function<bool(int)>& hasStake) {
    bool member = false;
    bool all = true;
    for (int other : group) {
        if (other == index)
            member = true;
        else if (!hasStake(other))
            all = false;
    }
    // An index outside the group gives false even when the whole group is staked, so the rule
    // leaves other spots alone.
    return member && all;
}

}  // namespace

bool BettingRules::fundsCover(double chip, double available) {
    return Utils::floatCorrection(chip) <= Utils::floatCorrection(available);
}

// Rounding follows the addition, so 0.1 + 0.2 still fits a maximum of 0.3 despite the binary
// remainder.
bool BettingRules::withinTableMaximum(double totalStake, double chip, double tableMax) {
    return Utils::floatCorrection(totalStake + chip) <= Utils::floatCorrection(tableMax);
}

std::optional<int> BettingRules::opposite(int index) {
    for (const auto& [a, b] : kOpposites) {
        if (index == a)
            return b;
        if (index == b)
            return a;
    }
    return std::nullopt;
}

bool BettingRules::lowRiskAllows(int index, const std::function<bool(int)>& hasStake) {
    if (othersAllStaked(index, Cat::DOZENS, hasStake) || othersAllStaked(index, Cat::COLUMNS, hasStake))
        return false;
    const auto other = opposite(index);
    // The spot's own stake is not looked at, so adding to a spot already staked is not refused for
    // that.
    return !(other && hasStake(*other));
}

std::optional<std::pair<std::string, std::string>> BettingRules::limitKeys(int index) {
    const auto type = Cat::type(index);
    if (!type)
        return std::nullopt;
    const std::string word(betTypeName(*type));
    return std::make_pair(word + "_bet_min", word + "_bet_max");
}

}  // namespace roulette
