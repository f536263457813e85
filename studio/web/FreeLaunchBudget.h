#pragma once

#include "web/RateLimiter.h"

#include <QString>

namespace roulette::studio {

// How many new free-play players launches may make.
struct FreeLaunchLimits {
    int perPrefixPerMinute = 20;  // from one address prefix (AddressPrefix), all at once at most
    int perSecond = 5;            // from everyone together, ten seconds' worth at once at most
};

// The budget of free-play launches that make a new player: one per address prefix and one
// for all clients together. Five a second overall fill the default cap of free-play players
// no sooner than kIdleSeconds of FreePlayerCap, so players made by a flood leave before it
// fills the cap; the prefix budget keeps one network from taking the overall one alone.
class FreeLaunchBudget {
public:
    explicit FreeLaunchBudget(FreeLaunchLimits limits);

    // Takes one new player's launch from `peer`; false when either budget is spent.
    [[nodiscard]] bool allow(const QString& peer);

private:
    RateLimiter perPrefix;
    RateLimiter overall;
};

}  // namespace roulette::studio
