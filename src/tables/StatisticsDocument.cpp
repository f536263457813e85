/*
 * Reads a statistics document into either an error id or the list of results without cancelled
 * games, and numbers() strips that list to bare values.
 */
#include "tables/StatisticsDocument.h"

#include "utilities/DocumentEntries.h"

#include <algorithm>

namespace roulette {

StatisticsDocument StatisticsDocument::read(const pugi::xml_document& document) {
    StatisticsDocument out;
    if (const pugi::xml_node error = DocumentEntries::entry(document, "error")) {
        // Even an empty id fills the optional, so refused() is also true for an error without one.
        out.errorId = error.attribute("id").value();
        return out;
    }
    out.results = RecentResults::read(document);
    std::erase_if(out.results, [](const RecentResult& result) { return result.value == RecentResult::kCancelled; });
    return out;
}

std::vector<int> StatisticsDocument::numbers() const {
    std::vector<int> out;
    out.reserve(results.size());
    std::transform(results.begin(), results.end(), std::back_inserter(out),
                   [](const RecentResult& result) { return result.value; });
    return out;
}

}  // namespace roulette
