#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace roulette {

// The table-wide checks a chip must pass before a spot takes it, and the configuration keys
// of every spot's limits. Pure rules: the caller supplies the amounts and the stakes.
// Amounts are compared after `floatCorrection`.
class BettingRules {
public:
    BettingRules() = delete;

    // True when the funds left cover the chip (a chip equal to the funds is taken).
    [[nodiscard]] static bool fundsCover(double chip, double available);
    // True when the total stake plus the chip does not pass the table maximum.
    [[nodiscard]] static bool withinTableMaximum(double totalStake, double chip, double tableMax);

    // Whether a chip on `index` may join the stakes on the table under the low-risk
    // restrictions: a dozen (column) is refused when both other dozens (columns) hold a stake;
    // red/black, low/high and even/odd refuse each other, and so do the second even-money
    // spots among themselves; first spots are never compared with second spots.
    // `hasStake(i)` tells whether spot i holds a stake.
    [[nodiscard]] static bool lowRiskAllows(int index, const std::function<bool(int)>& hasStake);
    // The spot whose stake excludes a chip on `index` (49 for 48, 162 for 161); nothing for
    // spots without an opposite.
    [[nodiscard]] static std::optional<int> opposite(int index);

    // The table configuration keys of a spot's minimum and maximum ("straight_bet_min",
    // "straight_bet_max"); nothing for an index that is no spot.
    [[nodiscard]] static std::optional<std::pair<std::string, std::string>> limitKeys(int index);
};

}  // namespace roulette
