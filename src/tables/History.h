#pragma once

#include "display/Clip.h"

#include <string>

namespace roulette {

struct Platform;

// The strip of recent results until its own work lands: nothing is requested or shown.
class History : public Clip {
public:
    explicit History(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void initialize2();
    void updateHistory(const std::string& result);
};

}  // namespace roulette
