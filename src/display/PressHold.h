#pragma once

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <functional>
#include <memory>

namespace roulette {

class Clip;

// Recognises a press held on a clip: the finger went down on the clip or one of its children
// and stayed on it, down, for kHoldTime. Lifting the finger or moving it off the clip before
// then spoils the press. It takes the clip's down, up and out handlers; the clip and the
// scheduler outlive it.
class PressHold {
public:
    static constexpr Milliseconds kHoldTime{600};

    PressHold(Clip& area, Scheduler& scheduler, std::function<void()> held);
    ~PressHold();
    PressHold(const PressHold&) = delete;
    PressHold& operator=(const PressHold&) = delete;

private:
    void pressed();
    void spoiled();

    Clip& area;
    Scheduler& scheduler;
    std::function<void()> held;
    // The life of the press under way; a new press or a spoiled one ends it.
    std::unique_ptr<Lifetime> press;
};

}  // namespace roulette
