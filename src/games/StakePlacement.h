#pragma once

#include "games/FavouriteBets.h"

#include <string>
#include <vector>

namespace roulette {

class BetSpots;

// What of one stake could not be placed, and why: the tip text of the first refusal
// ("INSUFFICIENT FUNDS", "BET RESTRICTIONS APPLY", "MAXIMUM TABLE BET IS 100"...).
struct StakeShortfall {
    int spot = 0;
    double amount = 0;
    std::string reason;

    bool operator==(const StakeShortfall&) const = default;
};

// Puts saved stakes on a betting table as a player would tap them, and reads the stakes a
// table holds. Display layer: it drives the table's spots and reads its chip selector.
class StakePlacement {
public:
    // Reasons lines of the summary tip list at most; further shortfalls are counted.
    static constexpr std::size_t kMaxSummaryLines = 5;

    StakePlacement() = delete;

    // Every spot holding a stake, once, in the order chips were first tapped onto it; then the
    // spots whose stake came otherwise (repeat, double), by index.
    [[nodiscard]] static std::vector<FavouriteStake> stakesOn(const BetSpots& table);

    // Places each stake in order as chips of the selector's values (ChipFill), each chip one
    // tap on the spot with that value (`BetSpot::placeChip`): every check, tip, raise and clone
    // to the other view of a tap applies, and after a refused chip the smaller values are tried
    // for the rest, so whatever fits is placed. The player's selected chip is left as it is.
    // Returns what was not placed, in stake order. While betting is closed nothing is placed
    // and every stake is returned.
    static std::vector<StakeShortfall> place(BetSpots& table, const std::vector<FavouriteStake>& stakes);

    // One tip text: the favourite's name, then a line per shortfall ("5 ON RED: INSUFFICIENT
    // FUNDS"), at most `kMaxSummaryLines` and a count of the rest. Empty when nothing is short.
    [[nodiscard]] static std::string summary(const std::string& name, const std::vector<StakeShortfall>& shortfalls);
};

}  // namespace roulette
