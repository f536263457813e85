#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

namespace roulette::test {

// A repeating timer on the test's event thread that notes the longest wait between two of its
// ticks while it lives: a blocked event thread shows as a long gap.
class EventLoopWatch {
public:
    static constexpr std::chrono::milliseconds kTick{20};

    EventLoopWatch() {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { tick(); });
        timer.start(kTick);
        sinceTick.start();
    }

    // The longest time between two ticks so far, counting the time since the last one.
    [[nodiscard]] std::chrono::milliseconds longestGap() const {
        return std::max(longest, std::chrono::milliseconds(sinceTick.elapsed()));
    }
    [[nodiscard]] int ticks() const { return count; }

private:
    void tick() {
        longest = std::max(longest, std::chrono::milliseconds(sinceTick.restart()));
        ++count;
    }

    QTimer timer;
    QElapsedTimer sinceTick;
    std::chrono::milliseconds longest{0};
    int count = 0;
};

}  // namespace roulette::test
