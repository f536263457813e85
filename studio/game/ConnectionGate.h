#pragma once

#include "game/SourceAddress.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

namespace roulette::studio {

// Who gets a place on the game channel, so that no one source can lock the players out.
//
// A connection goes through three stages: Connected (accepted, nothing confirmed yet),
// SessionConfirmed (its session subscribe named a known player) and OnTable (its table
// subscribe was accepted). Only OnTable connections are players; the others may hold at most
// `maxUnsubscribed` places of the `maxConnections`, so the rest is always there for players.
// From one host there are at most `maxPerHost` connections and from one prefix `maxPerPrefix`,
// players included.
//
// A new connection that would exceed a limit pushes out the connection the limit counts
// that has gone longest without reaching the table: one still Connected first, then one
// SessionConfirmed. A stranger who keeps reconnecting thus pushes out its own idle
// connections, while a player who has just connected stays until as many new connections
// have come after it, and none that has named a known player is pushed out for one that
// has not. When every connection a limit counts is OnTable, the new one is refused.
//
// A connection that has not reached the table `subscribeWithinMs` after its admission is
// overdue. One that reached it and left it (kicked out) is not timed again, only pushed out
// under pressure.
//
// Pure bookkeeping: keys are the caller's, times are passed in, nothing is closed here.
class ConnectionGate {
public:
    using Key = std::uint64_t;
    enum class Stage { Connected, SessionConfirmed, OnTable };

    struct Limits {
        int maxConnections = 1000;
        int maxUnsubscribed = 250;
        int maxPerHost = 50;
        int maxPerPrefix = 200;
        std::int64_t subscribeWithinMs = 5000;
    };

    struct Admission {
        bool admitted = false;
        // Connections to close for the new one; already forgotten here.
        std::vector<Key> pushedOut;
    };

    explicit ConnectionGate(Limits gateLimits) : limits(gateLimits) {}

    // Decides on a new connection from `source`, admitted at `nowMs`. When admitted, `key`
    // counts as Connected from now on; when refused, nothing changes.
    [[nodiscard]] Admission admit(Key key, const SourceAddress& source, std::int64_t nowMs);
    // Records the stage `key` has reached; unknown keys are ignored.
    void setStage(Key key, Stage stage);
    // The connection ended; unknown keys are ignored.
    void forget(Key key);
    // Connections overdue at `nowMs`, oldest first; they are forgotten here.
    [[nodiscard]] std::vector<Key> takeOverdue(std::int64_t nowMs);
    // When the next connection admitted so far falls overdue; nothing when none can.
    [[nodiscard]] std::optional<std::int64_t> nextDeadline();

    [[nodiscard]] int connectionCount() const { return static_cast<int>(entries.size()); }
    [[nodiscard]] int unsubscribedCount() const { return static_cast<int>(connected.size() + sessionConfirmed.size()); }

private:
    struct Entry {
        SourceAddress source;
        Stage stage = Stage::Connected;
        std::optional<std::int64_t> deadline;  // until it first reaches the table
        std::list<Key>::iterator queued;       // its place in the queue of its stage, unless OnTable
    };
    // Which connections a limit counts.
    enum class Scope { All, Host, Prefix };

    [[nodiscard]] bool inScope(const Entry& entry, Scope scope, const SourceAddress& source) const;
    [[nodiscard]] int countIn(Scope scope, const SourceAddress& source) const;
    // The connection to push out among those `scope` counts, not yet chosen; none when all are OnTable.
    [[nodiscard]] std::optional<Key> nextToPushOut(Scope scope, const SourceAddress& source,
                                                   const std::vector<Key>& chosen) const;
    [[nodiscard]] std::list<Key>* queueOf(Stage stage);
    void enqueue(Key key, Entry& entry);
    void dequeue(Entry& entry);

    Limits limits;
    QHash<Key, Entry> entries;
    QHash<QString, int> perHost;
    QHash<QString, int> perPrefix;
    // Oldest first: the connections that may be pushed out, by stage.
    std::list<Key> connected;
    std::list<Key> sessionConfirmed;
    // Admission order, for the deadlines; keys that left or reached the table are skipped.
    std::list<std::pair<std::int64_t, Key>> deadlines;
};

}  // namespace roulette::studio
