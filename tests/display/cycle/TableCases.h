#pragma once

// The four tables of the two variants a touch test runs on, and the stakes on a table.
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "tables/BetSpotCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace roulette::test {

enum class Variant { Tablet, Android };
enum class Table { Main, Zoomed };

struct Case {
    Variant variant;
    Table table;
};

inline std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.variant == Variant::Android ? "android" : "tablet") +
           (info.param.table == Table::Main ? "Main" : "Zoomed");
}

inline const auto kEveryTable =
    testing::Values(Case{Variant::Tablet, Table::Main}, Case{Variant::Tablet, Table::Zoomed},
                    Case{Variant::Android, Table::Main}, Case{Variant::Android, Table::Zoomed});

using Stakes = std::map<int, double>;  // spot index to the amount on it, only spots with chips

inline Stakes stakesOn(const BetSpots& table) {
    Stakes stakes;
    for (int index : BetSpotCatalogue::spotIndices()) {
        if (const BetSpot* spot = table.spot(index); spot != nullptr && spot->chipAmount() != 0) {
            stakes[index] = spot->chipAmount();
        }
    }
    return stakes;
}

}  // namespace roulette::test
