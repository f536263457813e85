/*
 * Builds, on first use, one named table that turns bet spots and racetrack areas into lists of
 * straight-up indices. The spot entries are derived from the catalogue and the area entries from
 * the fixed racetrack lists, both by converting numbers to their straight-up index. Lookups by
 * name return pointers into that table, which does not change afterwards. Counting covered numbers
 * reuses the spot entries and collects their elements in a set, so overlapping spots count a
 * number once.
 */
#include "tables/BetSpotHighlights.h"

#include "tables/BetSpotCatalogue.h"

#include <map>
#include <set>

namespace roulette {
namespace {

// The numbers of each racetrack area, in placement order. Areas 0, 1 and 3 are the tiers,
// orphelins and voisins du zéro sectors; every other area holds its number with the two
// numbers on each side of it on the wheel (checked against the wheel order in the tests).
const std::vector<std::vector<int>>& racetrack() {
    // The position in this list is the area number, so rows must not be moved, and there must be
    // kRacetrackAreas of them because the table's constructor indexes up to that count.
    static const std::vector<std::vector<int>> areas = {
        {33, 16, 24, 5, 10, 23, 8, 30, 11, 36, 13, 27},                   // 0
        {1, 20, 14, 31, 9, 6, 34, 17},                                    // 1
        {15, 32, 0, 26, 3},                                               // 2
        {22, 18, 29, 7, 28, 12, 35, 3, 26, 0, 32, 15, 19, 4, 21, 2, 25},  // 3
        {16, 33, 1, 20, 14},                                              // 4
        {17, 25, 2, 21, 4},                                               // 5
        {12, 35, 3, 26, 0},                                               // 6
        {2, 21, 4, 19, 15},                                               // 7
        {23, 10, 5, 24, 16},                                              // 8
        {13, 27, 6, 34, 17},                                              // 9
        {18, 29, 7, 28, 12},                                              // 10
        {10, 23, 8, 30, 11},                                              // 11
        {14, 31, 9, 22, 18},                                              // 12
        {8, 23, 10, 5, 24},                                               // 13
        {8, 30, 11, 36, 13},                                              // 14
        {7, 28, 12, 35, 3},                                               // 15
        {11, 36, 13, 27, 6},                                              // 16
        {1, 20, 14, 31, 9},                                               // 17
        {4, 19, 15, 32, 0},                                               // 18
        {5, 24, 16, 33, 1},                                               // 19
        {6, 34, 17, 25, 2},                                               // 20
        {9, 22, 18, 29, 7},                                               // 21
        {21, 4, 19, 15, 32},                                              // 22
        {33, 1, 20, 14, 31},                                              // 23
        {25, 2, 21, 4, 19},                                               // 24
        {31, 9, 22, 18, 29},                                              // 25
        {30, 8, 23, 10, 5},                                               // 26
        {10, 5, 24, 16, 33},                                              // 27
        {34, 17, 25, 2, 21},                                              // 28
        {35, 3, 26, 0, 32},                                               // 29
        {36, 13, 27, 6, 34},                                              // 30
        {29, 7, 28, 12, 35},                                              // 31
        {22, 18, 29, 7, 28},                                              // 32
        {23, 8, 30, 11, 36},                                              // 33
        {20, 14, 31, 9, 22},                                              // 34
        {19, 15, 32, 0, 26},                                              // 35
        {24, 16, 33, 1, 20},                                              // 36
        {27, 6, 34, 17, 25},                                              // 37
        {28, 12, 35, 3, 26},                                              // 38
        {30, 11, 36, 13, 27},                                             // 39
    };
    return areas;
}

// Needs a number from 0 to 36: outside that range straightIndex is empty and may not be
// dereferenced.
int straight(int number) {
    return *BetSpotCatalogue::straightIndex(number);
}

struct Table {
    // std::less<> lets find search with a string_view without building a string. The map sorts as
    // text ("BS100" before "BS40"), so names keeps the order of insertion separately.
    std::map<std::string, std::vector<int>, std::less<>> entries;
    std::vector<std::string> names;

    void add(std::string name, std::vector<int> list) {
        // Copied here first, because the next statement moves name away.
        names.push_back(name);
        entries.emplace(std::move(name), std::move(list));
    }

    Table() {
        // From 40 up each index is a spot, so no empty list is stored. Index 43 gives 43, 4, 5,
        // ..., 15 for the numbers 1 to 12; the corner 109 gives 4, 5, 7, 8.
        for (int index = 40; index <= BetSpotCatalogue::kLastIndex; ++index) {
            std::vector<int> list;
            if (BetSpotCatalogue::isOutside(index))
                list.push_back(index);
            for (int number : BetSpotCatalogue::numbers(index))
                list.push_back(straight(number));
            add("BS" + std::to_string(index), std::move(list));
        }
        // Placement order is kept, not sorted: area 2 (15, 32, 0, 26, 3) becomes 18, 35, 2, 29, 6.
        for (int area = 0; area < BetSpotHighlights::kRacetrackAreas; ++area) {
            std::vector<int> list;
            for (int number : racetrack()[area])
                list.push_back(straight(number));
            add("NB" + std::to_string(area), std::move(list));
        }
    }
};

const Table& table() {
    static const Table instance;
    return instance;
}

}  // namespace

// The pointer may be kept while the program runs, as the table is a constant static.
const std::vector<int>* BetSpotHighlights::find(std::string_view name) {
    const auto& entries = table().entries;
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

const std::vector<std::string>& BetSpotHighlights::names() {
    return table().names;
}

std::size_t BetSpotHighlights::size() {
    return table().entries.size();
}

std::size_t BetSpotHighlights::countCovered(const std::vector<int>& spots) {
    // Holds straight-up indices, one per number, whichever kind of spot brought them in. Spots 4
    // and 109 give 4 and then 4, 5, 7, 8, so the count is 4.
    std::set<int> covered;
    for (int index : spots) {
        if (index > 39) {
            const auto* entry = find("BS" + std::to_string(index));
            if (entry == nullptr)
                continue;
            for (int element : *entry) {
                // An outside spot's own index is in its entry but stands for no number; counting
                // it would make dozen 43 cover 13 instead of 12. Own indices start at 40 and
                // straight-up ones end at 39, so nothing else is dropped.
                if (element != index)
                    covered.insert(element);
            }
        } else if (BetSpotCatalogue::numberOfStraight(index)) {
            // Reached only for a real straight-up: 3 and values below 2 give no number and add
            // nothing.
            covered.insert(index);
        }
    }
    return covered.size();
}

std::vector<int> BetSpotHighlights::racetrackNumbers(int area) {
    if (area < 0 || area >= kRacetrackAreas)
        return {};
    return racetrack()[area];
}

}  // namespace roulette
