#pragma once

#include <memory>

namespace roulette::test {

// Tells when a callback handed to an object under test has been let go: capture `token()` in
// the callback; once `released()`, no copy of the callback is left, so it can never run. A
// check that a callback does not run waits for this instead of waiting for a while.
class CallbackRelease {
public:
    [[nodiscard]] std::shared_ptr<const int> token() {
        auto held = std::make_shared<const int>(0);
        watched = held;
        return held;
    }
    [[nodiscard]] bool released() const { return watched.expired(); }

private:
    std::weak_ptr<const int> watched;
};

}  // namespace roulette::test
