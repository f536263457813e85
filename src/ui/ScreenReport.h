#pragma once

#include <string_view>

namespace roulette {

// What the client's windows put in front of the player, for whoever follows the screen
// (the shell connects the observer). Each call reports something that has just been shown
// or closed; a window with no report connected reports nothing.
class ScreenReport {
public:
    virtual ~ScreenReport() = default;

    // A popup of `kind` ("error", "info" or "simple") with its title and plain message.
    virtual void popup(std::string_view kind, std::string_view title, std::string_view message) = 0;
    virtual void popupClosed() = 0;
    // A tip shown, or the text of the tip shown replaced.
    virtual void tip(std::string_view text) = 0;
};

}  // namespace roulette
