#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>

namespace roulette::studio {

// Where the winning numbers come from: the scripted numbers first, in the order queued,
// then the random generator. The random generator is OpenSSL's cryptographically secure
// one, or, with a seed, a deterministic sequence (the same seed always gives the same
// numbers) for tests. Every number is uniform over 0 to 36 by rejection sampling.
class ResultDrawer {
public:
    static constexpr int kHighestNumber = 36;

    explicit ResultDrawer(std::optional<std::uint64_t> seed);

    // The next winning number, 0 to 36; nothing when the secure generator failed, in which
    // case no number may be announced.
    [[nodiscard]] std::optional<int> next();
    // Whether a game ends cancelled at `rate`. Draws from the generator only when
    // 0 < rate < 1, so a table that never cancels keeps its seeded number sequence.
    // A failed secure generator cancels.
    [[nodiscard]] bool drawCancel(double rate);

    // Queues a scripted number; false (nothing queued) when it is not 0 to 36.
    [[nodiscard]] bool queue(int number);
    // Puts a scripted number drawn for a game that did not use it back at the head of the queue.
    void putBack(int number) { scripted.push_front(number); }
    [[nodiscard]] bool hasScripted() const { return !scripted.empty(); }

private:
    [[nodiscard]] std::optional<std::uint64_t> randomWord();

    std::optional<std::mt19937_64> seeded;
    std::deque<int> scripted;
};

}  // namespace roulette::studio
