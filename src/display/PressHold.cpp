/*
 * Waits out a press with a scheduled task tied to the token of the current press; dropping or
 * replacing that press is what calls the wait off.
 */
#include "display/PressHold.h"

#include "display/Clip.h"

#include <utility>

namespace roulette {

PressHold::PressHold(Clip& clip, Scheduler& clock, std::function<void()> onHeld)
    : area(clip), scheduler(clock), held(std::move(onHeld)) {
    area.onPointerDown = [this](Clip&) { pressed(); };
    area.onPointerUp = [this](Clip&) { spoiled(); };
    area.onPointerOut = [this](Clip&) { spoiled(); };
}

PressHold::~PressHold() {
    area.onPointerDown = nullptr;
    area.onPointerUp = nullptr;
    area.onPointerOut = nullptr;
}

void PressHold::pressed() {
    press = std::make_unique<Lifetime>();
    scheduler.schedule(kHoldTime, press->token(), [this] {
        // Ended before the callback runs, so nothing of this press is left to clear afterwards.
        press.reset();
        held();
    });
}

void PressHold::spoiled() {
    press.reset();
}

}  // namespace roulette
