#pragma once

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace roulette {

// Colours of the betting countdown, as 0xRRGGBB.
enum class CountdownColor : std::uint32_t {
    Green = 0x00FF00,   // betting runs
    Yellow = 0xFFFF00,  // from 5 s before the end
    Red = 0xFF0000,     // at the end
};

// The betting countdown's clock, without any drawing: the seconds left as two digits, the
// colour, and the two moments the game cycle needs. It ticks once a second on the Scheduler.
// Guarantees:
// - `onEndingSoon` fires at most once per start, on the tick that leaves 5 s; a countdown
//   started with 5 s or fewer never fires it;
// - `onOver` fires once, on the last tick (or, for a start with 0 s or fewer, on the next turn
//   of the loop, never inside `start`); a stopped or replaced countdown never fires it;
// - `onChange` fires after every change of the text or the colour.
class Countdown {
public:
    static constexpr int kEndingSoonSeconds = 5;
    static constexpr Milliseconds kTick{1000};

    explicit Countdown(Scheduler& scheduler);
    Countdown(const Countdown&) = delete;
    Countdown& operator=(const Countdown&) = delete;

    // "00" in green, stopped.
    void initialize();
    // Counts down from `seconds`, replacing any countdown in progress; the text shows `seconds`
    // in green at once.
    void start(int seconds);
    // "00" at once, stopped; the colour stays as it was and `onOver` does not fire.
    void stopTimer();

    [[nodiscard]] const std::string& text() const { return shown; }
    [[nodiscard]] CountdownColor color() const { return colour; }
    // The starting number of seconds of the last start.
    [[nodiscard]] int secs() const { return startSeconds; }
    [[nodiscard]] bool running() const;

    // Seconds as the countdown shows them: two digits, "0" in front of numbers below 10.
    [[nodiscard]] static std::string twoDigits(int seconds);

    std::function<void()> onChange;
    std::function<void()> onEndingSoon;
    std::function<void()> onOver;

private:
    void tick();
    void finish();
    void show(const std::string& text, CountdownColor color);

    Scheduler& scheduler;
    Timer timer;
    int startSeconds = 0;
    std::string shown = "00";
    CountdownColor colour = CountdownColor::Green;
    Scheduler::TaskId zeroStart = 0;
    Lifetime lifetime;
};

}  // namespace roulette
