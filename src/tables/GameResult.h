#pragma once

#include "display/Clip.h"

namespace roulette {

struct Platform;

// The result wheel until its own work lands: every operation does nothing.
class GameResult : public Clip {
public:
    explicit GameResult(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void playnumber(int number);
};

}  // namespace roulette
