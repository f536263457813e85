#pragma once

#include <cstdint>
#include <map>

namespace roulette {

// Recognises a two-finger tap from the touch points of one touch sequence: exactly two
// fingers went down, neither moved farther than kMaxTravel from where it went down, and the
// last one was lifted within kMaxDurationMs of the first going down. A third finger, a
// longer hold or a drag spoils the sequence.
class TwoFingerTap {
public:
    static constexpr std::int64_t kMaxDurationMs = 300;
    static constexpr double kMaxTravel = 24;

    // A new touch sequence starts: forgets any points of the last one.
    void reset();
    void press(int id, double x, double y, std::int64_t timeMs);
    void move(int id, double x, double y);
    // True when this lift completes a two-finger tap.
    [[nodiscard]] bool release(int id, double x, double y, std::int64_t timeMs);

private:
    struct Start {
        double x;
        double y;
    };
    std::map<int, Start> down;
    int mostDown = 0;
    std::int64_t firstPressMs = 0;
    bool spoiled = false;
};

}  // namespace roulette
