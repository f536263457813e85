#pragma once

#include "platform/EventParams.h"
#include "platform/Lifetime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace roulette {

// Listeners by event name. A dispatch calls the listeners of its name in the order they
// were added. Adding or removing listeners during a dispatch is safe: a listener added
// during a dispatch is first called by the next one; a listener removed during a dispatch
// is not called by it any more. A listener bound to an owner is dropped when the owner dies.
class EventDispatcher {
public:
    using Listener = std::function<void(const EventParams&)>;
    using ListenerId = std::uint64_t;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(const std::string& type, Listener listener, OwnerToken owner = processLifetime());
    void removeEventListener(const std::string& type, ListenerId id);
    // Removes every listener of one event name.
    void removeEventListeners(const std::string& type);
    [[nodiscard]] bool hasEventListener(const std::string& type) const;

    void dispatchEvent(const EventParams& event);
    // A plain event without data.
    void dispatchEvent(const std::string& type) { dispatchEvent(EventParams(type)); }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        OwnerToken owner;
        bool removed = false;
    };
    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> listeners;
    ListenerId nextId = 1;
};

}  // namespace roulette
