#pragma once

#include "camera/WheelMotion.h"

#include <QString>

#include <optional>

namespace roulette::studio {

// What the camera films at one moment: the wheel and ball, and the board beside it.
struct TableScene {
    WheelMotion motion;
    QString gameNumber;  // empty before the first game
    QString phase;       // the words on the board ("PLACE YOUR BETS", ...)
    std::optional<int> lastNumber;
};

}  // namespace roulette::studio
