#pragma once

#include <string>

namespace roulette {

// Speaks short texts aloud with the device's voice. Used on the event thread.
// - `available` is false where there is no speech engine, no voice or no sound device, or
//   once the engine has failed; it never turns true again for the same object.
// - `say` replaces whatever is still being spoken; it does nothing while not available.
class Speech {
public:
    virtual ~Speech() = default;

    [[nodiscard]] virtual bool available() = 0;
    // Why `available` is false, in a few words for the trace; empty while it is true.
    [[nodiscard]] virtual std::string unavailableReason() = 0;
    virtual void say(const std::string& text) = 0;
    // Stops speaking at once; nothing that was being said goes on.
    virtual void stop() = 0;
};

}  // namespace roulette
