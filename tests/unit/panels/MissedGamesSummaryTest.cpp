/*
 * Checks what MissedGamesSummary::make reports when a table's state from before is set against one
 * from after: the results that came in between, the games among them that had bets taken, and both
 * balances. Each Case row holds its lists in a short text notation, which results() and history()
 * turn into the structures make() takes. idsOf() and gamesOf() turn the summary back into text, so
 * that a failed comparison prints something readable. The rows share no state, and their order
 * does not matter.
 */
#include "tables/MissedGamesSummary.h"

#include "app/FreshProcess.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace roulette {
namespace {

// Results written "id=number", newest first; a history entry "id:stake:payoff:result", where
// the id is "game/key" for a game whose result has a key of its own, else both.
std::vector<RecentResult> results(const std::vector<std::string>& items) {
    // Order is kept, so the caller has to write the newest result first. "g3=-1" gives the id "g3"
    // and the value -1; std::stoi throws when no number follows the sign.
    std::vector<RecentResult> out;
    for (const std::string& item : items) {
        const std::size_t equals = item.find('=');
        out.push_back({item.substr(0, equals), std::stoi(item.substr(equals + 1))});
    }
    return out;
}

std::vector<GameHistoryEntry> history(const std::vector<std::string>& items) {
    std::vector<GameHistoryEntry> out;
    for (const std::string& item : items) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        // The loop has no condition of its own and ends after the piece that no colon follows.
        // Empty pieces are kept: "g2::0:4" gives "g2", "", "0" and "4", which is how a row writes
        // an entry with an empty stake. For the last piece the count is far too large, and substr
        // cuts it at the end of the text.
        for (std::size_t colon = item.find(':');; colon = item.find(':', start)) {
            parts.push_back(item.substr(start, colon - start));
            if (colon == std::string::npos) {
                break;
            }
            start = colon + 1;
        }
        // A shorter item is filled up with empty texts, so the indexes 1 to 3 below exist.
        parts.resize(4);
        // "g2/r2" gives the game "g2" and the key "r2". Without a slash the position is npos, so
        // substr takes the whole text and game and key are equal. In ":5:10:4" both are empty.
        const std::size_t slash = parts[0].find('/');
        const std::string game = parts[0].substr(0, slash);
        const std::string key = slash == std::string::npos ? game : parts[0].substr(slash + 1);
        // The values follow the order in which GameHistoryEntry declares its fields, so reordering
        // that struct would silently mix them up here, as they are all texts.
        out.push_back({"2026-12-24 10:00:00", parts[1], parts[2], game, parts[3], key, ""});
    }
    return out;
}

std::vector<std::string> idsOf(const std::vector<RecentResult>& list) {
    std::vector<std::string> ids;
    for (const RecentResult& result : list) {
        ids.push_back(result.id + "=" + std::to_string(result.value));
    }
    return ids;
}

std::vector<std::string> gamesOf(const std::vector<MissedGame>& list) {
    std::vector<std::string> games;
    for (const MissedGame& game : list) {
        games.push_back(game.gameId + ":" + std::to_string(game.result) + ":" + game.stake + ":" + game.payoff);
    }
    return games;
}

// The fifteen results g<last> (newest) down to g<last - 14>, each with the number of its index.
std::vector<std::string> strip(int last) {
    std::vector<std::string> out;
    // strip(15) runs from g15 to g1 and strip(40) from g40 to g26, so the two have no game in
    // common. The modulo keeps the numbers on the wheel: g36 has 36, g37 has 0 and g40 has 3.
    for (int game = last; game > last - RecentResults::kRows; --game) {
        std::string item = "g";
        item.append(std::to_string(game)).append("=").append(std::to_string(game % 37));
        out.push_back(item);
    }
    return out;
}

// One row of the test. The inputs are newest first, as make() takes them, while the expected lists
// are oldest first, so the summary has to reverse the order.
struct Case {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> history;
    std::vector<std::string> missed;  // oldest first
    bool earlier = false;
    // May name a game whose result the strip no longer holds: g20 is listed in a row whose strip
    // ends at g26, with its number taken from the history.
    std::vector<std::string> games;  // "id:result:stake:payoff", oldest first
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class MissedGamesSummaryTest : public testing::TestWithParam<Case> {
protected:
    FreshProcess fresh;
};

// The balances are the same in each row and have to come through as the texts they were. empty()
// has to look at both lists: with results missed but no bets taken, the summary is not empty.
TEST_P(MissedGamesSummaryTest, ListsTheMissedResultsAndTheGamesWithBetsTaken) {
    const Case& c = GetParam();
    const MissedGames summary =
        MissedGamesSummary::make({results(c.before), "90"}, {results(c.after), history(c.history), "270"});
    EXPECT_EQ(idsOf(summary.results), c.missed);
    EXPECT_EQ(summary.earlierMissed, c.earlier);
    EXPECT_EQ(gamesOf(summary.games), c.games);
    EXPECT_EQ(summary.empty(), c.missed.empty() && c.games.empty());
    EXPECT_EQ(summary.balanceBefore, "90");
    EXPECT_EQ(summary.balanceAfter, "270");
}

// The newest result known before marks the limit. With g3 known and g4, g3, g2, g1 found later,
// only g4 is missed, although g2 and g1 are new to the list. When the strips share no result, a
// known game in the history sets the limit instead: g15 lets g20 count and keeps g10 out. Without
// such a game g20 is left out too, and g40 counts because the strip holds it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissedGamesSummaryTest,
    testing::Values(
        Case{"NothingMissed", {"g2=5", "g1=17"}, {"g2=5", "g1=17"}, {"g1:5:180:17"}, {}, false, {}},
        Case{"NothingMissedOnAnEmptyTable", {}, {}, {}, {}, false, {}},
        Case{"ResultsMissedButNoBets",
             {"g2=5", "g1=17"},
             {"g4=0", "g3=-1", "g2=5"},
             {"g1:5:180:17"},
             {"g3=-1", "g4=0"},
             false,
             {}},
        Case{"ResultsOlderThanTheNewestKnownWereSeen",
             {"g3=7"},
             {"g4=17", "g3=7", "g2=5", "g1=19"},
             {"g4:1:36:17", "g2:1:0:5"},
             {"g4=17"},
             false,
             {"g4:17:1:36"}},
        Case{"AGameWithBetsTakenAndAPayout",
             {"g2=5", "g1=17"},
             {"g4=3", "g3=17", "g2=5"},
             {"g3:10:180:17", "g1:5:0:17"},
             {"g3=17", "g4=3"},
             false,
             {"g3:17:10:180"}},
        Case{"ACancelledGameReturnsItsStake",
             {"g1=17"},
             {"g2=-1", "g1=17"},
             {"g2:5:5:-1"},
             {"g2=-1"},
             false,
             {"g2:-1:5:5"}},
        Case{"ARefusedBatchDoesNotCountAsTaken",
             {"g1=17"},
             {"g3=8", "g2=4", "g1=17"},
             {"g3:0:0:8", "g2::0:4", "g1:5:0:17"},
             {"g2=4", "g3=8"},
             false,
             {}},
        // The history meets the recent results by the result's key, and names the game by its id.
        Case{"AGameWhoseResultHasAKeyOfItsOwn",
             {"r1=17"},
             {"r2=4", "r1=17"},
             {"g2/r2:5:10:4"},
             {"r2=4"},
             false,
             {"g2:4:5:10"}},
        Case{"AnEntryWithoutAGameIsNeverMatched", {"g1=17"}, {"g2=4", "g1=17"}, {":5:10:4"}, {"g2=4"}, false, {}},
        Case{"MoreMissedThanTheStripHolds",
             strip(15),
             strip(40),
             {"g40:5:0:3", "g27:1:36:27", "g20:2:4:20", "g15:5:0:15", "g10:5:0:10"},
             {"g26=26", "g27=27", "g28=28", "g29=29", "g30=30", "g31=31", "g32=32", "g33=33", "g34=34", "g35=35",
              "g36=36", "g37=0", "g38=1", "g39=2", "g40=3"},
             true,
             {"g20:20:2:4", "g27:27:1:36", "g40:3:5:0"}},
        Case{"MoreMissedThanTheStripHoldsAndNoKnownGameInTheHistory",
             strip(15),
             strip(40),
             {"g40:5:0:3", "g20:2:4:20"},
             {"g26=26", "g27=27", "g28=28", "g29=29", "g30=30", "g31=31", "g32=32", "g33=33", "g34=34", "g35=35",
              "g36=36", "g37=0", "g38=1", "g39=2", "g40=3"},
             true,
             {"g40:3:5:0"}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace roulette
