/*
 * Holds the rules of the round cycle as functions without state: which timings are acceptable,
 * which phase follows which, and how long each lasts. From Idle the cycle goes to Betting,
 * Spinning, then Result or Cancelled, then Pause and back to Betting. Durations scale with
 * msPerSecond, so a smaller value runs the same cycle faster.
 */
#include "game/RoundPolicy.h"

#include <algorithm>
#include <cmath>

namespace roulette::studio {

// Reports only the first problem found, in the order of the checks.
std::optional<std::string> RoundPolicy::timingProblem(const RoundTiming& timing) {
    if (timing.bettingSeconds < kMinBettingSeconds) {
        return "betting seconds must be at least " + std::to_string(kMinBettingSeconds);
    }
    if (timing.spinSeconds < kMinSpinSeconds) {
        return "spin seconds must be at least " + std::to_string(kMinSpinSeconds);
    }
    if (timing.pauseSeconds < kMinPauseSeconds) {
        return "pause seconds must be at least " + std::to_string(kMinPauseSeconds);
    }
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(timing.cancelRate >= 0.0 && timing.cancelRate <= 1.0)) {
        return "cancel rate must be between 0 and 1";
    }
    return std::nullopt;
}

RoundTiming RoundPolicy::clamped(RoundTiming timing) {
    timing.bettingSeconds = std::max(timing.bettingSeconds, kMinBettingSeconds);
    timing.spinSeconds = std::max(timing.spinSeconds, kMinSpinSeconds);
    timing.pauseSeconds = std::max(timing.pauseSeconds, kMinPauseSeconds);
    // std::clamp would pass NaN through unchanged, so it is replaced by 0 first, which means no
    // cancellations.
    timing.cancelRate = std::isnan(timing.cancelRate) ? 0.0 : std::clamp(timing.cancelRate, 0.0, 1.0);
    return timing;
}

// The cancel draw counts only on leaving Spinning; in the other phases it has no effect.
RoundPhase RoundPolicy::nextPhase(RoundPhase current, bool cancelDrawn) {
    switch (current) {
        case RoundPhase::Idle:
        case RoundPhase::Pause:
            return RoundPhase::Betting;
        case RoundPhase::Betting:
            return RoundPhase::Spinning;
        case RoundPhase::Spinning:
            return cancelDrawn ? RoundPhase::Cancelled : RoundPhase::Result;
        case RoundPhase::Result:
        case RoundPhase::Cancelled:
            return RoundPhase::Pause;
    }
    return RoundPhase::Betting;
}

std::chrono::milliseconds RoundPolicy::duration(RoundPhase phase, const RoundTiming& timing, int msPerSecond) {
    const auto seconds = [msPerSecond](int count) {
        // Widened before multiplying, so a large count cannot overflow int.
        return std::chrono::milliseconds(static_cast<long long>(count) * msPerSecond);
    };
    const auto pause = seconds(timing.pauseSeconds);
    switch (phase) {
        case RoundPhase::Idle:
            return std::chrono::milliseconds(0);
        case RoundPhase::Betting:
            return seconds(timing.bettingSeconds);
        case RoundPhase::Spinning:
            return seconds(timing.spinSeconds);
        case RoundPhase::Result:
        case RoundPhase::Cancelled:
            return pause / 2;
        case RoundPhase::Pause:
            // The rest of the pause after the half given to Result or Cancelled, so the two add up
            // exactly even when halving rounds down: 5 ms splits into 2 and 3.
            return pause - pause / 2;
    }
    return std::chrono::milliseconds(0);
}

// Counted from the start of betting. The result is negative if betting is shorter than
// kClosingSoonSeconds.
std::chrono::milliseconds RoundPolicy::closingSoonAfter(const RoundTiming& timing, int msPerSecond) {
    return std::chrono::milliseconds(static_cast<long long>(timing.bettingSeconds - kClosingSoonSeconds) * msPerSecond);
}

const char* RoundPolicy::name(RoundPhase phase) {
    switch (phase) {
        case RoundPhase::Idle:
            return "Idle";
        case RoundPhase::Betting:
            return "Betting";
        case RoundPhase::Spinning:
            return "Spinning";
        case RoundPhase::Result:
            return "Result";
        case RoundPhase::Pause:
            return "Pause";
        case RoundPhase::Cancelled:
            return "Cancelled";
    }
    return "Idle";
}

}  // namespace roulette::studio
