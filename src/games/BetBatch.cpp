/*
 * Sorts the stakes of a table by spot index and turns them into the request text, while splitting
 * the spots into accepted and rejected.
 */
#include "games/BetBatch.h"

#include "tables/BetSpotHighlights.h"
#include "utilities/Utils.h"

#include <algorithm>

namespace roulette {

BetBatch::Result BetBatch::build(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.index < b.index; });
    Result result;
    for (const Entry& entry : entries) {
        const double stake = Utils::floatCorrection(entry.stake);
        // Both sides are corrected before comparing. With a minimum of 1, a stake of 1 is written,
        // 0.5 is rejected and 0 goes in neither list.
        if (stake >= Utils::floatCorrection(entry.minimum) && stake > 0) {
            result.text += '&';
            result.text += std::to_string(entry.index) + "=" + Utils::shortestDecimal(stake);
            result.accepted.push_back(entry.index);
        } else if (stake > 0) {
            result.rejected.push_back(entry.index);
        }
    }
    result.text += "&noOfBets=" + std::to_string(coveredNumbers(result.accepted));
    return result;
}

int BetBatch::coveredNumbers(const std::vector<int>& accepted) {
    return static_cast<int>(BetSpotHighlights::countCovered(accepted));
}

}  // namespace roulette
