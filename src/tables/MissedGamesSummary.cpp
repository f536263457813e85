#include "tables/MissedGamesSummary.h"

#include "utilities/Utils.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace roulette {

namespace {

std::set<std::string> idsOf(const std::vector<RecentResult>& results) {
    std::set<std::string> ids;
    for (const RecentResult& result : results) {
        ids.insert(result.id);
    }
    return ids;
}

// The history's winning number, or kCancelled when it gives none that is a number 0 to 36.
int historyResult(const std::string& text) {
    const double value = Utils::toNumber(text);
    if (text.empty() || std::isnan(value) || value < 0 || value > 36 || value != std::floor(value)) {
        return RecentResult::kCancelled;
    }
    return static_cast<int>(value);
}

bool taken(const GameHistoryEntry& entry) {
    return !entry.resultKey.empty() && Utils::toNumber(entry.bet) > 0;
}

}  // namespace

MissedGames MissedGamesSummary::make(const Before& before, const After& after) {
    MissedGames summary;
    summary.balanceBefore = before.balance;
    summary.balanceAfter = after.balance;

    // The results newer than the newest one seen: the strip may hold fewer than were seen, and
    // a game older than one seen was seen too.
    const std::set<std::string> known = idsOf(before.results);
    const auto newestKnown = std::find_if(after.results.begin(), after.results.end(),
                                          [&known](const RecentResult& r) { return known.count(r.id) != 0; });
    summary.earlierMissed = !known.empty() && newestKnown == after.results.end();
    summary.results.assign(std::make_reverse_iterator(newestKnown), after.results.rend());
    const std::set<std::string> missed = idsOf(summary.results);

    // Beyond the list's reach, the entries newer than the newest one of a known game.
    std::set<std::string> beyond;
    if (summary.earlierMissed) {
        const auto firstKnown =
            std::find_if(after.history.begin(), after.history.end(),
                         [&known](const GameHistoryEntry& e) { return known.count(e.resultKey) != 0; });
        if (firstKnown != after.history.end()) {
            for (auto entry = after.history.begin(); entry != firstKnown; ++entry) {
                beyond.insert(entry->resultKey);
            }
        }
    }

    std::set<std::string> listed;
    for (auto entry = after.history.rbegin(); entry != after.history.rend(); ++entry) {
        // History entries meet the recent results by the result's key.
        const bool ofMissedGame = missed.count(entry->resultKey) != 0 || beyond.count(entry->resultKey) != 0;
        if (!ofMissedGame || !taken(*entry) || !listed.insert(entry->resultKey).second) {
            continue;
        }
        MissedGame game{entry->gameId, entry->time, historyResult(entry->result), entry->bet, entry->win};
        const auto inList = std::find_if(summary.results.begin(), summary.results.end(),
                                         [&entry](const RecentResult& r) { return r.id == entry->resultKey; });
        if (inList != summary.results.end()) {
            game.result = inList->value;
        }
        summary.games.push_back(std::move(game));
    }
    return summary;
}

}  // namespace roulette
