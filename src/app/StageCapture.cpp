/*
 * Leads the different triggers to one delayed call of `save`, which writes the picture and reports
 * the status. `due` is set before the delay, so a state change or the end of a game in between
 * starts nothing more. `finished` makes a save that comes too late return without writing.
 */
#include "app/StageCapture.h"

#include "app/GameStateName.h"
#include "app/RouletteMobile.h"
#include "display/StageView.h"
#include "games/GameState.h"
#include "platform/Timer.h"
#include "utilities/Debug.h"

#include <QString>

#include <iostream>

namespace roulette {

StageCapture::StageCapture(RouletteMobile& client, const StageView& stage, Scheduler& clock, std::string file,
                           std::function<void(int)> finish)
    : shell(client), view(stage), scheduler(clock), path(std::move(file)), done(std::move(finish)) {}

void StageCapture::now() {
    due = true;
    delayCall(scheduler, Milliseconds(0), lifetime.token(), [this] { save(); });
}

void StageCapture::whenScreenFilled() {
    shell.onScreenFilled = [this] { now(); };
}

void StageCapture::atState(int code, std::optional<int> game) {
    wantedState = code;
    wantedGame = game;
    GameState::getInstance().addEventListener(
        GameState::kChanged, [this](const EventParams& change) { stateReached(change.argAs<int>(0)); },
        lifetime.token());
    // A state already in force when the run starts counts as reached.
    delayCall(scheduler, Milliseconds(0), lifetime.token(), [this] { stateReached(GameState::state()); });
}

void StageCapture::stateReached(int code) {
    // With game 2 wanted, the state reached during game 1 is passed over and the listener goes on
    // waiting.
    if (due || code != wantedState || (wantedGame && shell.gamesStartedInRun() != *wantedGame)) {
        return;
    }
    due = true;
    Debug::log("SCREENSHOT DUE: " + gameStateName(code));
    delayCall(scheduler, kSettle, lifetime.token(), [this] { save(); });
}

void StageCapture::gameEnded(int gamesEnded) {
    // Without a wanted game the wait has no end here. With game 3 wanted, counts 1 and 2 pass and
    // 3 gives up.
    if (due || !wantedGame || gamesEnded < *wantedGame) {
        return;
    }
    std::cerr << "roulette-mobile: game " << *wantedGame << " ended without reaching " << gameStateName(*wantedState)
              << '\n';
    finished = true;
    done(1);
}

void StageCapture::save() {
    if (finished) {
        return;
    }
    finished = true;
    if (!view.saveScreenshot(QString::fromStdString(path))) {
        std::cerr << "roulette-mobile: cannot write " << path << '\n';
        done(1);
        return;
    }
    done(0);
}

}  // namespace roulette
