// The player's game history document as the history window reads it.
#include "fuzz/FuzzSupport.h"
#include "tables/GameHistoryEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    return fuzz::readDocument(data, size, [](const pugi::xml_document& document) {
        const GameHistoryEntries entries = GameHistoryEntries::read(document);
        for (const GameHistoryEntry& item : entries.items) {
            (void)GameHistoryEntries::shortenedTime(item.time);
        }
    });
}
