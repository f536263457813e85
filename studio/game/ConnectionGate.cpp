/*
 * Keeps the books on who holds a place, in structures that must change together: the entries, the
 * counts per host and prefix, one queue per stage before the table, and the list of deadlines.
 * Admission first picks its victims and only then changes anything. Deadline records are not
 * removed when a connection leaves or reaches the table; they are dropped once they come to the
 * front.
 */
#include "game/ConnectionGate.h"

#include <algorithm>

namespace roulette::studio {

// The key must not be held already, since it is queued and counted without a check.
ConnectionGate::Admission ConnectionGate::admit(Key key, const SourceAddress& source, std::int64_t nowMs) {
    Admission admission;
    std::vector<Key>& chosen = admission.pushedOut;
    const auto chosenIn = [&](Scope scope) {
        return static_cast<int>(std::count_if(
            chosen.begin(), chosen.end(), [&](Key victim) { return inScope(entries.value(victim), scope, source); }));
    };
    // Each limit in turn, the narrowest first, so that a crowded host or prefix makes room
    // among its own connections before any other source loses one. Every connection pushed
    // out is one not on the table, so it counts against the share of those too.
    const auto makeRoom = [&](Scope scope, int count, int limit) {
        // The counts still include the chosen victims, so these are subtracted. With 50 held and a
        // limit of 50, 50 - 0 + 1 = 51 picks one victim, then 50 - 1 + 1 = 50 fits.
        while (count - chosenIn(scope) + 1 > limit) {
            const std::optional<Key> victim = nextToPushOut(scope, source, chosen);
            if (!victim)
                return false;
            chosen.push_back(*victim);
        }
        return true;
    };
    if (!makeRoom(Scope::Host, countIn(Scope::Host, source), limits.maxPerHost) ||
        !makeRoom(Scope::Prefix, countIn(Scope::Prefix, source), limits.maxPerPrefix) ||
        !makeRoom(Scope::All, unsubscribedCount(), limits.maxUnsubscribed) ||
        !makeRoom(Scope::All, connectionCount(), limits.maxConnections)) {
        // An empty admission, because the local one may already list victims that now stay.
        return {};
    }
    for (Key victim : chosen)
        forget(victim);
    Entry& entry = entries[key];
    entry.source = source;
    entry.stage = Stage::Connected;
    entry.deadline = nowMs + limits.subscribeWithinMs;
    enqueue(key, entry);
    ++perHost[source.host];
    ++perPrefix[source.prefix];
    // The list stays sorted only if nowMs never goes back between calls: admission at 1000 with
    // 5000 allowed falls due at 6000.
    deadlines.emplace_back(*entry.deadline, key);
    admission.admitted = true;
    return admission;
}

void ConnectionGate::setStage(Key key, Stage stage) {
    const auto found = entries.find(key);
    // Repeating a stage returns early, so the connection keeps its place in the queue.
    if (found == entries.end() || found->stage == stage)
        return;
    // This must come before the stage changes, as the stage tells which queue holds the key.
    dequeue(*found);
    found->stage = stage;
    if (stage == Stage::OnTable)
        found->deadline.reset();
    else
        enqueue(key, *found);
}

void ConnectionGate::forget(Key key) {
    const auto found = entries.find(key);
    if (found == entries.end())
        return;
    dequeue(*found);
    // A count that reaches zero is removed, so the hashes hold only sources with a connection.
    for (auto [counts, name] : {std::pair{&perHost, found->source.host}, std::pair{&perPrefix, found->source.prefix}}) {
        if (--(*counts)[name] <= 0)
            counts->remove(name);
    }
    entries.erase(found);
}

std::vector<ConnectionGate::Key> ConnectionGate::takeOverdue(std::int64_t nowMs) {
    std::vector<Key> overdue;
    while (const std::optional<std::int64_t> next = nextDeadline()) {
        // A deadline equal to nowMs is already overdue.
        if (*next > nowMs)
            break;
        // nextDeadline has just cleared stale records, so the front is the one it reported.
        overdue.push_back(deadlines.front().second);
        deadlines.pop_front();
        forget(overdue.back());
    }
    return overdue;
}

std::optional<std::int64_t> ConnectionGate::nextDeadline() {
    while (!deadlines.empty()) {
        const auto [deadline, key] = deadlines.front();
        const auto found = entries.constFind(key);
        // A record is stale when its key is gone, or when its deadline was reset on reaching the
        // table.
        if (found != entries.constEnd() && found->deadline == deadline)
            return deadline;
        deadlines.pop_front();
    }
    return std::nullopt;
}

bool ConnectionGate::inScope(const Entry& entry, Scope scope, const SourceAddress& source) const {
    switch (scope) {
        case Scope::Host:
            return entry.source.host == source.host;
        case Scope::Prefix:
            return entry.source.prefix == source.prefix;
        case Scope::All:
            break;
    }
    return true;
}

int ConnectionGate::countIn(Scope scope, const SourceAddress& source) const {
    switch (scope) {
        case Scope::Host:
            return perHost.value(source.host);
        case Scope::Prefix:
            return perPrefix.value(source.prefix);
        case Scope::All:
            break;
    }
    return connectionCount();
}

std::optional<ConnectionGate::Key> ConnectionGate::nextToPushOut(Scope scope, const SourceAddress& source,
                                                                 const std::vector<Key>& chosen) const {
    // Connections on the table are in neither queue, so they cannot be picked.
    for (const std::list<Key>* queue : {&connected, &sessionConfirmed}) {
        for (Key key : *queue) {
            if (inScope(entries.value(key), scope, source) &&
                std::find(chosen.begin(), chosen.end(), key) == chosen.end())
                return key;
        }
    }
    return std::nullopt;
}

std::list<ConnectionGate::Key>* ConnectionGate::queueOf(Stage stage) {
    switch (stage) {
        case Stage::Connected:
            return &connected;
        case Stage::SessionConfirmed:
            return &sessionConfirmed;
        case Stage::OnTable:
            break;
    }
    return nullptr;
}

void ConnectionGate::enqueue(Key key, Entry& entry) {
    // List iterators survive changes elsewhere in the list, so the stored place allows removal
    // without a search.
    if (std::list<Key>* queue = queueOf(entry.stage))
        entry.queued = queue->insert(queue->end(), key);
}

void ConnectionGate::dequeue(Entry& entry) {
    if (std::list<Key>* queue = queueOf(entry.stage))
        queue->erase(entry.queued);
}

}  // namespace roulette::studio
