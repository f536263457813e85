#pragma once

#include "display/Clip.h"

namespace roulette {

struct Platform;

// The game history window until its own work lands: it never opens.
class MobileGameHistory : public Clip {
public:
    explicit MobileGameHistory(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void showHistory();
};

}  // namespace roulette
