#pragma once

#include "display/Clip.h"

namespace roulette {

struct Platform;

// The betting countdown of the status panel until its own work lands: it never counts.
class CountdownTimer : public Clip {
public:
    explicit CountdownTimer(Platform& platform, QGraphicsItem* parent = nullptr);

    void startTimer(int seconds);
    void stopTimer();
};

}  // namespace roulette
