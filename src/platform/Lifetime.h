#pragma once

#include <memory>

namespace roulette {

// A weak handle on an owner's life. Callbacks bound to it (scheduled tasks, event
// listeners, transport completions) are dropped once the owner is gone.
using OwnerToken = std::weak_ptr<const void>;

// Held as a member by any object that binds callbacks to its own life. Destroying it
// expires every token it handed out. Not copyable: a copy would share the owner's life.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    [[nodiscard]] OwnerToken token() const { return alive; }

private:
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
};

// A token that never expires, for callbacks owned by the process itself.
[[nodiscard]] inline OwnerToken processLifetime() {
    // Not named "forever": Qt defines that word as a macro.
    static const auto alwaysAlive = std::make_shared<const int>(0);
    return alwaysAlive;
}

}  // namespace roulette
