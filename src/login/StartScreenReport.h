#pragma once

#include <string>

namespace roulette {

// What the start screen shows: which of its parts are visible, its two error lines and the
// language chosen.
struct StartScreenView {
    bool playChoice = false;
    bool versionChoice = false;
    bool loginForm = false;
    bool waiting = false;
    bool back = false;
    std::string emailError;
    std::string loginError;
    std::string language;

    bool operator==(const StartScreenView&) const = default;
};

// Where the start screen reports each change of what it shows (the observation file).
class StartScreenReport {
public:
    virtual ~StartScreenReport() = default;
    virtual void startScreen(const StartScreenView& view) = 0;
};

}  // namespace roulette
