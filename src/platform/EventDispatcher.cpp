#include "platform/EventDispatcher.h"

#include <algorithm>

namespace roulette {

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                                              OwnerToken owner) {
    const ListenerId id = nextId++;
    listeners[type].push_back(std::make_shared<Entry>(Entry{id, std::move(listener), std::move(owner)}));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    const auto found = listeners.find(type);
    if (found == listeners.end()) {
        return;
    }
    auto& entries = found->second;
    const auto entry = std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e->id == id; });
    if (entry == entries.end()) {
        return;
    }
    // A dispatch in progress holds its own copy of the list; the flag keeps it from calling this one.
    (*entry)->removed = true;
    entries.erase(entry);
    if (entries.empty()) {
        listeners.erase(found);
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    const auto found = listeners.find(type);
    if (found == listeners.end()) {
        return;
    }
    for (const auto& entry : found->second) {
        entry->removed = true;
    }
    listeners.erase(found);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    const auto found = listeners.find(type);
    if (found == listeners.end()) {
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(),
                       [](const auto& e) { return !e->removed && !e->owner.expired(); });
}

void EventDispatcher::dispatchEvent(const EventParams& event) {
    const auto found = listeners.find(event.type);
    if (found == listeners.end()) {
        return;
    }
    // Listeners of dead owners are dropped before the dispatch.
    auto& entries = found->second;
    for (const auto& entry : entries) {
        if (entry->owner.expired()) {
            entry->removed = true;
        }
    }
    std::erase_if(entries, [](const auto& e) { return e->removed; });
    if (entries.empty()) {
        listeners.erase(found);
        return;
    }
    // The dispatch runs over a snapshot, so listeners may add or remove listeners, or even
    // destroy this dispatcher: nothing below touches `this`.
    const std::vector<std::shared_ptr<Entry>> snapshot = entries;
    for (const auto& entry : snapshot) {
        if (entry->removed || entry->owner.expired()) {
            continue;
        }
        // A copy, so a listener that removes itself does not destroy the function it is running in.
        const Listener listener = entry->listener;
        listener(event);
    }
}

}  // namespace roulette
