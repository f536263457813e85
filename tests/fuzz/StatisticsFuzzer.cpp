// The statistics document: the refusal or the results, each a number from 0 to 36.
#include "fuzz/FuzzSupport.h"
#include "tables/StatisticsDocument.h"
#include "tables/StatisticsRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    return fuzz::readDocument(data, size, [](const pugi::xml_document& document) {
        const StatisticsDocument read = StatisticsDocument::read(document);
        // A refusal excludes results: a refused document must leave the list empty, though an
        // accepted one may be empty too.
        fuzz::require(!read.refused() || read.results.empty(), "a refusal holds no results");
        for (const int number : read.numbers()) {
            fuzz::require(number >= 0 && number <= 36, "a statistics number is a result");
        }
        // An empty list of numbers is passed on as well, so the hottest and coldest reads below
        // also run on a window with no results.
        const StatisticsRules rules(read.numbers(), StatisticsRules::kShortWindow);
        (void)rules.hottest();
        (void)rules.coldest();
        fuzz::require(rules.size() <= rules.window(), "the window holds at most its size");
    });
}
