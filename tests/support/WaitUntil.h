#pragma once

#include <chrono>
#include <functional>

namespace roulette::test {

// Runs the Qt event loop until `predicate` holds or `timeout` has passed; true when it holds.
// The predicate is checked before the first turn and at least every 10 ms. Objects whose
// deletion was deferred (deleteLater) are deleted on the way.
[[nodiscard]] bool waitUntil(const std::function<bool()>& predicate,
                             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Runs the Qt event loop for `duration`, where the passing of real time is what a test is
// about (an idle timeout, a paced sender). Never a check that nothing more happens: wait for
// a later marker instead.
void runEventLoopFor(std::chrono::milliseconds duration);

}  // namespace roulette::test
