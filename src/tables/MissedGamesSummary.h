#pragma once

#include "tables/GameHistoryEntries.h"
#include "tables/RecentResults.h"

#include <string>
#include <vector>

namespace roulette {

// A game the player had bets taken in while away: its winning number (RecentResult::kCancelled
// for a cancelled game, whose stake came back), the stake and what it paid, as the history sent them.
struct MissedGame {
    std::string gameId;
    std::string time;  // as the history window shows it
    int result = RecentResult::kCancelled;
    std::string stake;
    std::string payoff;
};

// What the player missed while the game channel was down or the client in the background.
struct MissedGames {
    // The table's results the player did not see, in the order they were played (oldest first).
    std::vector<RecentResult> results;
    // More games were played than the recent results hold: `results` are only the latest of them.
    bool earlierMissed = false;
    // The missed games in which the player had bets taken, oldest first.
    std::vector<MissedGame> games;
    std::string balanceBefore;
    std::string balanceAfter;

    // Nothing was missed: no result and no game.
    [[nodiscard]] bool empty() const { return results.empty() && games.empty(); }
};

// The rules of the summary shown after a return. The results missed are those newer than the
// newest of the recent results known before (the strip may hold fewer results than the player
// saw, so one missing from it but older than a known one was seen); when none of the results
// after the return was known before (and something was), more were missed than the list holds. A game counts when the
// player's history names it, it is one of the missed games and its stake is a positive number: a batch the server
// refused is not in the history, or has no stake there. When more were missed than the list holds, the history's
// entries newer than its newest entry of a known game count too (there is no telling them from older games without
// one). The game's number comes from the recent results, or from the history's `result` where the list no longer holds
// the game. Entries without a game id are never matched.
class MissedGamesSummary {
public:
    struct Before {
        std::vector<RecentResult> results;  // newest first, as the strip holds them
        std::string balance;
    };
    struct After {
        std::vector<RecentResult> results;      // newest first, as the document lists them
        std::vector<GameHistoryEntry> history;  // newest first, as the document lists them
        std::string balance;
    };

    [[nodiscard]] static MissedGames make(const Before& before, const After& after);
};

}  // namespace roulette
