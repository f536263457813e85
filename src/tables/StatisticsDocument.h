#pragma once

#include "tables/RecentResults.h"

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace roulette {

// The statistics document of a table, read for StatisticsRules: the table's last results,
// newest first, under the root's `recentresults` as in the history document, or the common
// error element when the server refused the request (an unknown table, a count outside 1 to
// 1000). Its address is RecentResults::address of the statistics path with the count asked.
struct StatisticsDocument {
    // The most results one document may be asked for.
    static constexpr int kMaxCount = 1000;

    // Reads the document. A root with an `error` element gives its id (empty when it has
    // none) and no results; otherwise the results as RecentResults::read finds them, less
    // the cancelled games, which are no results.
    [[nodiscard]] static StatisticsDocument read(const pugi::xml_document& document);

    // The numbers of `results`, newest first: what StatisticsRules is built from.
    [[nodiscard]] std::vector<int> numbers() const;
    [[nodiscard]] bool refused() const { return errorId.has_value(); }

    std::optional<std::string> errorId;
    std::vector<RecentResult> results;  // newest first, each 0 to 36
};

}  // namespace roulette
