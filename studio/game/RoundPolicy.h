#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace roulette::studio {

// The phases of one game at the table, in the order a game runs through them:
// Idle (before the first game) → Betting → Spinning → Result → Pause → Betting ...;
// a cancelled game goes Betting or Spinning → Cancelled → Pause.
enum class RoundPhase { Idle, Betting, Spinning, Result, Pause, Cancelled };

// How long the phases of a game last, in protocol seconds, and the share of games that
// end cancelled instead of with a result (0 never, 1 always).
struct RoundTiming {
    int bettingSeconds;
    int spinSeconds;
    int pauseSeconds;
    double cancelRate;
};

// The table's schedule as plain values, so it is checked without a clock. Every duration
// is in milliseconds of real time for a given length of one protocol second (1000 in
// normal runs; tests shorten it so a game runs in well under a second while the messages
// still carry the same seconds).
class RoundPolicy {
public:
    // The client opens a game only for a betting timer above 10 s.
    static constexpr int kMinBettingSeconds = 11;
    static constexpr int kMinSpinSeconds = 1;
    static constexpr int kMinPauseSeconds = 1;
    // "Bets closing soon" is announced this long before betting closes.
    static constexpr int kClosingSoonSeconds = 5;

    // The first problem with the timing as a sentence, or nothing when it is usable.
    [[nodiscard]] static std::optional<std::string> timingProblem(const RoundTiming& timing);
    // The timing with every value moved into its usable range.
    [[nodiscard]] static RoundTiming clamped(RoundTiming timing);

    // The phase after `current` when its time is up; `cancelDrawn` decides the end of a spin.
    [[nodiscard]] static RoundPhase nextPhase(RoundPhase current, bool cancelDrawn);
    // How long `phase` lasts. The pause after a game is split: its first half is spent in
    // Result (or Cancelled), the second half in Pause. Idle lasts until start().
    [[nodiscard]] static std::chrono::milliseconds duration(RoundPhase phase, const RoundTiming& timing,
                                                            int msPerSecond);
    // Time from the start of betting to the "closing soon" announcement.
    [[nodiscard]] static std::chrono::milliseconds closingSoonAfter(const RoundTiming& timing, int msPerSecond);
    // A game under way is one that can still be cancelled.
    [[nodiscard]] static bool underWay(RoundPhase phase) {
        return phase == RoundPhase::Betting || phase == RoundPhase::Spinning;
    }
    // Whether a draw `uniform` in [0, 1) cancels the game at `rate`.
    [[nodiscard]] static bool cancels(double rate, double uniform) { return uniform < rate; }

    [[nodiscard]] static const char* name(RoundPhase phase);
};

}  // namespace roulette::studio
