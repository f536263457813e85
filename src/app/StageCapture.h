#pragma once

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <functional>
#include <optional>
#include <string>

namespace roulette {

class RouletteMobile;
class StageView;

// Saves the stage as a PNG once, at the moment a run asks for (--screenshot, --screenshot-at),
// and then runs `done` with the exit status: 0 when the file was written, 1 when it could not
// be, or when the game named for a state ended without reaching it.
// - `now`: on the next turn, whatever is in front (the start screen without a choice);
// - `whenScreenFilled`: on the turn after the laid-out screen shows its first balance and its
//   recent results;
// - `atState`: kSettle after the game state first reaches `code`, time for the slides (half a
//   second at most) and the panels of the state to finish; in game `game` of the run when
//   given (a game ending without the state ends the wait with 1), else at the first time, the
//   start screen's states and a game joined under way included.
class StageCapture {
public:
    static constexpr Milliseconds kSettle{600};

    StageCapture(RouletteMobile& shell, const StageView& view, Scheduler& scheduler, std::string path,
                 std::function<void(int status)> done);
    StageCapture(const StageCapture&) = delete;
    StageCapture& operator=(const StageCapture&) = delete;

    void now();
    void whenScreenFilled();
    void atState(int code, std::optional<int> game);
    // To be called with the count of games ended, each time a game of the run ends.
    void gameEnded(int gamesEnded);

private:
    void stateReached(int code);
    void save();

    RouletteMobile& shell;
    const StageView& view;
    Scheduler& scheduler;
    std::string path;
    std::function<void(int)> done;
    std::optional<int> wantedState;
    std::optional<int> wantedGame;
    bool due = false;  // the picture is on its way; nothing else may end the wait
    bool finished = false;
    Lifetime lifetime;
};

}  // namespace roulette
