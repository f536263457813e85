#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"

#include <string>

namespace roulette {

struct Platform;

// The task bar until its own work lands: the help, history and cashier buttons exist (empty) so
// the shell can show and hide them; the readouts do nothing. Events: "help", "history".
class MobileTaskBar : public Clip, public EventDispatcher {
public:
    explicit MobileTaskBar(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void updateBet(double amount);
    void updateBalance(double totalBet = 0);
    [[nodiscard]] double getCurrentBet() const;
    void GameID(const std::string& gameNumber);
};

}  // namespace roulette
