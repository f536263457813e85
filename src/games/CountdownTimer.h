#pragma once

#include "display/Clip.h"
#include "games/Countdown.h"
#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"

namespace roulette {

class TextField;
struct Platform;

// The betting countdown of the status panel: one text field, `time`, with the seconds left as
// two digits, green while betting runs, yellow from 5 s before the end, red at the end.
// Events, plain and without arguments: "TimeEndingSoon" once when 5 s remain (never for a
// start with 5 s or fewer), "TimeOver" at the end (never after `stopTimer`).
class CountdownTimer : public Clip, public EventDispatcher {
public:
    explicit CountdownTimer(Platform& platform, QGraphicsItem* parent = nullptr);

    // Shows "00" in green.
    void initialize();
    // Counts down from `seconds`, replacing any countdown in progress.
    void start(int seconds);
    // Shows "00" at once and stops, keeping the colour, without "TimeOver".
    void stopTimer();

    [[nodiscard]] int secs() const { return clock.secs(); }
    [[nodiscard]] bool running() const { return clock.running(); }
    [[nodiscard]] CountdownColor color() const { return clock.color(); }
    [[nodiscard]] TextField* time() const { return field; }

private:
    void redraw();

    Countdown clock;
    TextField* field = nullptr;
};

}  // namespace roulette
