/*
 * Reads the stakes off a betting table, puts saved stakes back on it chip by chip, and words what
 * could not be placed. `place` taps the table's spots, listens to the tips those taps raise and
 * returns the shortfalls with their reasons; `summary` turns that list into one text. No state is
 * kept between calls.
 */
#include "games/StakePlacement.h"

#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/ChipFill.h"
#include "games/FavouriteTexts.h"
#include "games/MobileChips.h"
#include "platform/EventNames.h"
#include "tables/BetSpotCatalogue.h"
#include "utilities/Utils.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace roulette {
namespace {

std::string upper(std::string text) {
    // The parameter is an unsigned char because `toupper` is not defined for negative values,
    // which bytes outside ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The chip values the selector offers, in its order.
std::vector<double> offeredChips(const MobileChips& chips) {
    std::vector<double> values;
    // Values past the number of chip graphics are left out, even if the selector's list is longer.
    const int offered = std::min(static_cast<int>(chips.chipsArray().size()), MobileChips::kChipGraphics);
    for (int i = 0; i < offered; ++i)
        values.push_back(chips.getChipValue(i));
    return values;
}

// One tap on the spot with a chip of `value`, whatever the selector holds; true when the spot
// took it.
bool tapChip(BetSpot& spot, double value) {
    // Whether the tap worked is read from the spot's amount, rounded before and after, so that
    // floating-point noise does not pass for a placed chip.
    const double before = Utils::floatCorrection(spot.chipAmount());
    spot.placeChip(value);
    return Utils::floatCorrection(spot.chipAmount()) > before;
}

}  // namespace

std::vector<FavouriteStake> StakePlacement::stakesOn(const BetSpots& table) {
    std::vector<FavouriteStake> stakes;
    std::set<int> listed;
    auto add = [&](int index) {
        const BetSpot* spot = table.spot(index);
        // The insertion comes last in the condition, so that a spot without a stake is not noted
        // as listed. A spot met again, in the tap order or in the second pass, fails the insertion
        // and is skipped.
        if (spot == nullptr || !spot->stakeState().hasStake() || !listed.insert(index).second)
            return;
        stakes.push_back({index, Utils::floatCorrection(spot->chipAmount())});
    };
    for (const BetSpot* spot : table.chipsPlacedOrder())
        add(spot->id());
    for (int index : BetSpotCatalogue::spotIndices())
        add(index);
    return stakes;
}

std::vector<StakeShortfall> StakePlacement::place(BetSpots& table, const std::vector<FavouriteStake>& stakes) {
    std::vector<StakeShortfall> shortfalls;
    MobileChips* chips = table.chipsMC();
    // Returns before the listener is added, so there is nothing to remove on this path.
    if (!table.bettingEnabled() || chips == nullptr) {
        for (const FavouriteStake& stake : stakes)
            shortfalls.push_back({stake.spot, stake.amount, FavouriteTexts::get("favouritesclosed")});
        return shortfalls;
    }
    std::string lastTip;
    // The listener writes to a local variable, so it must be removed before the function returns;
    // an early return added below would leave it with a dangling reference.
    const auto listener = table.addEventListener(
        events::kMobileTip, [&lastTip](const EventParams& event) { lastTip = event.argAs<std::string>(); });
    const std::vector<double> values = offeredChips(*chips);

    for (const FavouriteStake& stake : stakes) {
        BetSpot* spot = table.spot(stake.spot);
        if (spot == nullptr || spot->chipMC() == nullptr) {
            shortfalls.push_back({stake.spot, stake.amount, FavouriteTexts::get("favouritesnospot")});
            continue;
        }
        ChipFill fill(stake.amount, values);
        std::string reason;
        // Each chip offered must be answered with `taken` or `refused`, as that is how the fill
        // learns what is left and which values still to try. If 25 is refused for a stake of 30,
        // the smaller values are tried for the 30.
        while (const auto chip = fill.next()) {
            // Cleared before each tap, so that a refusal without a tip does not inherit the text
            // of an earlier one.
            lastTip.clear();
            if (tapChip(*spot, *chip)) {
                fill.taken();
                continue;
            }
            fill.refused();
            // The first tip is kept; refusals of smaller chips that follow do not replace it.
            if (reason.empty())
                reason = lastTip;
        }
        // The remainder is rounded before it is compared with 0, so a stake placed in full is not
        // reported for a tiny leftover. The general reason stands in when no refusal brought a
        // tip.
        StakeShortfall shortfall{stake.spot, Utils::floatCorrection(fill.remainder()), std::move(reason)};
        if (shortfall.reason.empty())
            shortfall.reason = FavouriteTexts::get("favouritesnochip");
        if (shortfall.amount > 0)
            shortfalls.push_back(std::move(shortfall));
    }

    table.removeEventListener(events::kMobileTip, listener);
    return shortfalls;
}

std::string StakePlacement::summary(const std::string& name, const std::vector<StakeShortfall>& shortfalls) {
    if (shortfalls.empty())
        return {};
    std::string text = FavouriteTexts::with("favouritesnotplaced", "#name#", name);
    // Seven shortfalls give five lines and a closing line that counts the other 2.
    for (std::size_t i = 0; i < shortfalls.size() && i < kMaxSummaryLines; ++i) {
        const StakeShortfall& item = shortfalls[i];
        std::string line = FavouriteTexts::with("favouritesline", "#amount#", Utils::shortestDecimal(item.amount));
        line = Utils::replace(line, "#spot#", upper(BetSpotCatalogue::description(item.spot)));
        // Appended piece by piece: GCC 12 at -O3 misreads a prefixed temporary as an overlapping copy.
        text += '\n';
        // The reason is filled in last, so a "#spot#" or "#amount#" within it would stay as it is.
        text += Utils::replace(line, "#reason#", item.reason);
    }
    if (shortfalls.size() > kMaxSummaryLines) {
        text += '\n';
        text += FavouriteTexts::with("favouritesmore", "#count#", std::to_string(shortfalls.size() - kMaxSummaryLines));
    }
    return text;
}

}  // namespace roulette
