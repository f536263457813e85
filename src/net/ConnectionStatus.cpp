/*
 * Turns the game connection's progress and the recent round trips into a state, a severity and two
 * texts. A progress event or a new round trip is stored first, then announced through onChanged.
 * The results are not cached: they are worked out from the stored values and the scheduler's clock
 * when asked for. While a reconnect is awaited, a chain of scheduled tasks announces the falling
 * countdown between events.
 */
#include "net/ConnectionStatus.h"

#include "platform/EventNames.h"

#include <algorithm>
#include <vector>

namespace roulette {
namespace {

constexpr std::int64_t kSecondMs = 1000;

std::string milliseconds(Milliseconds elapsed) {
    return std::to_string(elapsed.count()) + " ms";
}

}  // namespace

ConnectionStatus::ConnectionStatus(Scheduler& clock) : scheduler(clock) {}

void ConnectionStatus::follow(SocketManager& source) {
    source.addEventListener(
        events::kConnectionProgress,
        [this](const EventParams& event) { progress(event.argAs<SocketManager::Progress>()); }, lifetime.token());
    // Takes over the present progress at once; without this, a state reached before the call would
    // go unseen until the next event.
    progress(source.progress());
}

void ConnectionStatus::progress(const SocketManager::Progress& next) {
    channel = next;
    // Reads the progress just stored, so it must come after the store; it also replaces the task
    // timed for the previous attempt.
    countDown();
    changed();
}

void ConnectionStatus::roundTrip(Milliseconds elapsed) {
    samples.push_back(elapsed);
    while (samples.size() > kRoundTrips) {
        samples.pop_front();
    }
    changed();
}

ConnectionStatus::Link ConnectionStatus::link() const {
    switch (channel.state) {
        case SocketManager::ConnectionState::Open:
            return Link::Connected;
        case SocketManager::ConnectionState::Reconnecting:
            return Link::Reconnecting;
        default:
            return Link::Offline;
    }
}

// Rounds up, so 2001 ms left gives 3, 2000 gives 2 and 1 gives 1. An attempt already due gives 0,
// as does a negative attempt time.
int ConnectionStatus::secondsToNextAttempt() const {
    if (link() != Link::Reconnecting || channel.nextAttemptMs < 0) {
        return 0;
    }
    const std::int64_t left = std::max<std::int64_t>(0, channel.nextAttemptMs - scheduler.nowMs());
    return static_cast<int>((left + kSecondMs - 1) / kSecondMs);
}

std::optional<Milliseconds> ConnectionStatus::medianRoundTrip() const {
    if (samples.empty()) {
        return std::nullopt;
    }
    // Sorts a copy, because the samples must stay in order of arrival for dropping the oldest and
    // for details().
    std::vector<Milliseconds> sorted(samples.begin(), samples.end());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1) {
        return sorted[middle];
    }
    // An even count has no middle sample: 40, 60, 80 and 100 ms give (60 + 80) / 2 = 70 ms.
    return (sorted[middle - 1] + sorted[middle]) / 2;
}

ConnectionStatus::Severity ConnectionStatus::severityOf(Milliseconds roundTrip) {
    if (roundTrip > kBadAbove) {
        return Severity::Bad;
    }
    return roundTrip > kSlowAbove ? Severity::Slow : Severity::Good;
}

ConnectionStatus::Severity ConnectionStatus::severity() const {
    switch (link()) {
        case Link::Offline:
            return Severity::Bad;
        case Link::Reconnecting:
            return Severity::Slow;
        case Link::Connected:
            break;
    }
    const auto median = medianRoundTrip();
    // Connected with nothing timed yet counts as good.
    return median ? severityOf(*median) : Severity::Good;
}

std::string ConnectionStatus::label() const {
    switch (link()) {
        case Link::Offline:
            return "offline";
        case Link::Reconnecting:
            return std::to_string(attempt()) + "/" + std::to_string(attemptsAllowed()) + " \u00b7 " +
                   std::to_string(secondsToNextAttempt()) + " s";
        case Link::Connected:
            break;
    }
    const auto median = medianRoundTrip();
    return median ? milliseconds(*median) : "connected";
}

std::string ConnectionStatus::details() const {
    std::string text;
    switch (link()) {
        case Link::Connected:
            text = "Game server: connected";
            break;
        case Link::Reconnecting:
            text = "Game server: reconnecting\nAttempt " + std::to_string(attempt()) + " of " +
                   std::to_string(attemptsAllowed()) + ", next in " + std::to_string(secondsToNextAttempt()) + " s";
            break;
        case Link::Offline:
            text = gaveUp() ? "Game server: offline\nGave up after " + std::to_string(attemptsAllowed()) + " attempts"
                            : "Game server: not connected";
            break;
    }
    const auto median = medianRoundTrip();
    if (!median) {
        return text + "\nHTTPS: no answer timed yet";
    }
    const std::string count = std::to_string(samples.size());
    text += "\nHTTPS: " + milliseconds(*median) + " (median of " + count + ")\nLast " + count + ":";
    for (const Milliseconds sample : samples) {
        // Only the first sample follows the colon, which gives "Last 3: 40, 62, 55 ms".
        text += (text.back() == ':' ? " " : ", ") + std::to_string(sample.count());
    }
    return text + " ms";
}

void ConnectionStatus::changed() {
    if (onChanged) {
        onChanged();
    }
}

void ConnectionStatus::countDown() {
    scheduler.cancel(secondTask);
    secondTask = 0;
    const int seconds = secondsToNextAttempt();
    if (seconds <= 1) {
        return;
    }
    // Waits just until the rounded-up number drops: with 4300 ms left it shows 5, so the wait is
    // 4300 - 4000 = 300 ms, and later steps take about 1000 ms.
    const std::int64_t untilLower = channel.nextAttemptMs - scheduler.nowMs() - (seconds - 1) * kSecondMs;
    secondTask = scheduler.schedule(Milliseconds(untilLower), lifetime.token(), [this] {
        // This task has already run, so its id is cleared before countDown() would cancel it.
        secondTask = 0;
        countDown();
        changed();
    });
}

}  // namespace roulette
