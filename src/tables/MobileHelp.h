#pragma once

#include "display/Clip.h"

namespace roulette {

struct Platform;

// The help window until its own work lands: it never opens.
class MobileHelp : public Clip {
public:
    explicit MobileHelp(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void showHelp();
};

}  // namespace roulette
