/*
 * Follows the fingers of one touch sequence from press to release and decides on the last lift,
 * using the highest finger count reached and a flag that stays set once a rule is broken.
 */
#include "display/TwoFingerTap.h"

#include <algorithm>
#include <cmath>

namespace roulette {

void TwoFingerTap::reset() {
    down.clear();
    mostDown = 0;
    spoiled = false;
}

void TwoFingerTap::press(int id, double x, double y, std::int64_t timeMs) {
    if (down.empty()) {
        reset();
        firstPressMs = timeMs;
    }
    down[id] = {x, y};
    mostDown = std::max(mostDown, static_cast<int>(down.size()));
    spoiled = spoiled || mostDown > 2;
}

void TwoFingerTap::move(int id, double x, double y) {
    const auto found = down.find(id);
    if (found != down.end() && std::hypot(x - found->second.x, y - found->second.y) > kMaxTravel) {
        spoiled = true;
    }
}

bool TwoFingerTap::release(int id, double x, double y, std::int64_t timeMs) {
    if (down.find(id) == down.end()) {
        return false;
    }
    // The lift position is checked as a last move, while the finger's start is still in the map.
    move(id, x, y);
    down.erase(id);
    if (!down.empty()) {
        return false;
    }
    const bool tap = !spoiled && mostDown == 2 && timeMs - firstPressMs <= kMaxDurationMs;
    reset();
    return tap;
}

}  // namespace roulette
