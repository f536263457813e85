#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"

#include <string>

namespace roulette {

struct Platform;

// The status panel until its own work lands: every operation does nothing and "TimerEnded" is
// never raised. The result wheel is placed inside it by the shell.
class GameStatus : public Clip, public EventDispatcher {
public:
    explicit GameStatus(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void setForMobile();
    void startTimer(int seconds);
    void updateStatus();
    void showGameResult(const std::string& result);
    void showWinningAmount(double amount);
    void showBetStatus(int state);
};

}  // namespace roulette
