#pragma once

#include "net/SocketManager.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace roulette {

// What the connection indicator shows: the game channel's link and the round trip of the
// last HTTPS requests. The link follows a SocketManager's "ConnectionProgress": connected
// (open), reconnecting (attempt n of 20 made, whole seconds to the next one) or offline
// (given up, or not connected yet). The round trip is the median of the last five answered
// requests, as `roundTrip` is told them.
//
// Guarantees:
// - `onChanged` runs after every progress report and every round trip, and while
//   reconnecting once each time the seconds to the next attempt go down (down to 1 s: the
//   attempt itself comes as a report); nothing is scheduled outside a reconnect cycle;
// - the severity is Bad when offline, Slow while reconnecting, and when connected the round
//   trip's: Slow above 300 ms, Bad above 1000 ms, Good up to 300 ms or with no round trip yet.
class ConnectionStatus {
public:
    enum class Link { Connected, Reconnecting, Offline };
    // Drawn green, amber and red.
    enum class Severity { Good, Slow, Bad };

    static constexpr std::size_t kRoundTrips = 5;
    static constexpr Milliseconds kSlowAbove{300};
    static constexpr Milliseconds kBadAbove{1000};

    explicit ConnectionStatus(Scheduler& scheduler);
    ConnectionStatus(const ConnectionStatus&) = delete;
    ConnectionStatus& operator=(const ConnectionStatus&) = delete;

    // Takes the channel's progress now and at every change, for the life of this object or
    // of the channel, whichever ends first. One channel at a time.
    void follow(SocketManager& channel);
    void progress(const SocketManager::Progress& progress);
    void roundTrip(Milliseconds elapsed);

    [[nodiscard]] Link link() const;
    [[nodiscard]] bool gaveUp() const { return channel.state == SocketManager::ConnectionState::GivenUp; }
    [[nodiscard]] int attempt() const { return channel.attempt; }
    [[nodiscard]] int attemptsAllowed() const { return channel.attemptsAllowed; }
    // Whole seconds to the next reconnect attempt, rounded up; 0 outside a reconnect cycle.
    [[nodiscard]] int secondsToNextAttempt() const;
    // The last round trips, oldest first, at most kRoundTrips.
    [[nodiscard]] const std::deque<Milliseconds>& roundTrips() const { return samples; }
    // The middle one of the last round trips; of an even count, the mean of the middle two
    // (rounded down). Empty before the first answer.
    [[nodiscard]] std::optional<Milliseconds> medianRoundTrip() const;
    [[nodiscard]] Severity severity() const;
    [[nodiscard]] static Severity severityOf(Milliseconds roundTrip);

    // The indicator's short text: "12 ms" ("connected" before any round trip), "2/20 · 4 s"
    // or "offline".
    [[nodiscard]] std::string label() const;
    // The figures behind it, one per line.
    [[nodiscard]] std::string details() const;

    std::function<void()> onChanged;

private:
    void changed();
    // While reconnecting, wakes up when the seconds to the next attempt go down.
    void countDown();

    Scheduler& scheduler;
    SocketManager::Progress channel;
    std::deque<Milliseconds> samples;
    Scheduler::TaskId secondTask = 0;
    Lifetime lifetime;
};

}  // namespace roulette
