/*
 * Keeps a sliding window of the latest results with a running count per number. The constructor
 * and add() both go through push(), which updates the window, the counts and the position at which
 * a number was last seen. The queries read those counts, so they need not walk the window.
 */
#include "tables/StatisticsRules.h"

#include <algorithm>
#include <numeric>

namespace roulette {
namespace {

bool isNumber(int value) {
    return value >= 0 && value <= 36;
}

}  // namespace

StatisticsRules::StatisticsRules(const std::vector<int>& newestFirst, int window) : limit(std::max(window, 1)) {
    std::vector<int> kept;
    for (const int value : newestFirst) {
        // Values outside 0 to 36 use up no room: {5, 40, 7, 9} with a window of 2 keeps 5 and 7.
        // They are then pushed in reverse, so 5 ends up at the front as the newest.
        if (static_cast<int>(kept.size()) == limit) {
            break;
        }
        if (isNumber(value)) {
            kept.push_back(value);
        }
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        push(*it);
    }
}

bool StatisticsRules::add(int number) {
    if (!isNumber(number)) {
        return false;
    }
    push(number);
    return true;
}

void StatisticsRules::push(int number) {
    results.push_front(number);
    ++counts[static_cast<std::size_t>(number)];
    lastSeen[static_cast<std::size_t>(number)] = pushed++;
    // The result leaving the window gives back its count but keeps its `lastSeen`, so that entry
    // is valid just while the count is above 0.
    if (static_cast<int>(results.size()) > limit) {
        --counts[static_cast<std::size_t>(results.back())];
        results.pop_back();
    }
}

int StatisticsRules::count(int number) const {
    return isNumber(number) ? counts[static_cast<std::size_t>(number)] : 0;
}

std::vector<NumberCount> StatisticsRules::hottest() const {
    std::vector<NumberCount> all;
    for (int n = 0; n <= 36; ++n) {
        if (count(n) > 0) {
            all.push_back({n, count(n)});
        }
    }
    // Stable: numbers are already ascending, so a tie keeps them that way.
    std::stable_sort(all.begin(), all.end(),
                     [](const NumberCount& a, const NumberCount& b) { return a.count > b.count; });
    all.resize(std::min(all.size(), kListed));
    return all;
}

std::vector<NumberCount> StatisticsRules::coldest() const {
    std::vector<NumberCount> all;
    for (int n = 0; n <= 36; ++n) {
        // Numbers that never came up are included here, unlike in hottest(), and lead the list in
        // ascending order.
        all.push_back({n, count(n)});
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const NumberCount& a, const NumberCount& b) { return a.count < b.count; });
    all.resize(kListed);
    return all;
}

std::optional<int> StatisticsRules::resultsSince(int number) const {
    if (count(number) == 0) {
        return std::nullopt;
    }
    // The newest result has position `pushed` - 1 and gives 0; with 10 pushed, a number last seen
    // at position 7 gives 2.
    return static_cast<int>(pushed - 1 - lastSeen[static_cast<std::size_t>(number)]);
}

ShareCount StatisticsRules::share(Share part) const {
    const std::vector<int>& numbers = BetSpotCatalogue::numbers(static_cast<int>(part));
    const int total =
        std::accumulate(numbers.begin(), numbers.end(), 0, [this](int sum, int number) { return sum + count(number); });
    // The share is of the results held, not of the window's limit: 18 hits in 40 results make 45
    // percent. An empty window would divide by zero.
    const double percent = results.empty() ? 0.0 : 100.0 * total / static_cast<double>(results.size());
    return {total, percent};
}

}  // namespace roulette
