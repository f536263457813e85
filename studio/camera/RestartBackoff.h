#pragma once

#include <algorithm>
#include <chrono>

namespace roulette::studio {

// How long to wait before starting a child that ended again: a quarter of a second after a
// child that ran a while, then twice as long after each child that ended soon, up to half a
// minute, so a server that cannot start costs nothing and one that died once is back at once.
class RestartBackoff {
public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration kFirst{250};
    static constexpr Duration kLongest{30000};
    // A child that ran this long was healthy: the next delay is the first again.
    static constexpr Duration kHealthyRun{30000};

    // The delay before the next start, for a child that ran `ranFor` before it ended.
    [[nodiscard]] Duration next(Duration ranFor) {
        if (ranFor >= kHealthyRun)
            delay = kFirst;
        const Duration now = delay;
        delay = std::min(delay * 2, kLongest);
        return now;
    }

private:
    Duration delay = kFirst;
};

}  // namespace roulette::studio
