#pragma once

#include "display/Clip.h"

namespace roulette {

struct Platform;

// The table limits panel until its own work lands: it shows nothing.
class TableLimits : public Clip {
public:
    explicit TableLimits(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
};

}  // namespace roulette
