// The player's game history document as the history window reads it, and as the summary
// after a return reads it: matched against the table's results before and after the return
// (1001 to 1003 missed, or more than the list holds).
#include "fuzz/FuzzSupport.h"
#include "tables/GameHistoryEntries.h"
#include "tables/MissedGamesSummary.h"

namespace {

bool isResult(int value) {
    return value >= roulette::RecentResult::kCancelled && value <= 36;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    return fuzz::readDocument(data, size, [](const pugi::xml_document& document) {
        const GameHistoryEntries entries = GameHistoryEntries::read(document);
        for (const GameHistoryEntry& item : entries.items) {
            (void)GameHistoryEntries::shortenedTime(item.time);
        }
        const MissedGamesSummary::After after{
            {{"1003", RecentResult::kCancelled}, {"1002", 0}, {"1001", 36}, {"1000", 17}}, entries.items, "90"};
        // Once with the last result seen still listed, once with more missed than the list holds.
        for (const char* lastSeen : {"1000", "900"}) {
            const MissedGames missed = MissedGamesSummary::make({{{lastSeen, 17}, {"999", 3}}, "100"}, after);
            for (const RecentResult& result : missed.results) {
                fuzz::require(isResult(result.value), "a missed result is a result");
            }
            for (const MissedGame& game : missed.games) {
                fuzz::require(isResult(game.result), "a missed game's number is a result");
            }
        }
    });
}
