#pragma once

#include "display/Clip.h"
#include "tables/ResultWheelArt.h"

#include <string>

namespace roulette {

struct Platform;

// The result wheel inside the status panel. `initialize` builds the wheel art
// (ResultWheelArt) once, stopped, with every ball hidden, and hides the panel. `playnumber`
// shows only the ball of the number and turns the wheel from 20 frames before the number's
// frame (or from 20 frames before the end when the number's frame is one of the first 20)
// until the frame labelled "a" + the number, where it stops. Any value outside 0 to 36,
// also a text that is not a number, only hides the balls and leaves the wheel where it stood.
class GameResult : public Clip {
public:
    // The area the wheel and its marker take, from the clip's origin.
    static constexpr double kWidth = ResultWheelArt::kSize;
    static constexpr double kHeight = ResultWheelArt::kSize + ResultWheelArt::kMarkerHeight;

    explicit GameResult(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void playnumber(int number);
    void playnumber(const std::string& number);

    // The number last asked for; 0 before any.
    [[nodiscard]] int number() const { return shownNumber; }
    // The turning wheel; nullptr before `initialize`.
    [[nodiscard]] Clip* wheel() const { return wheelClip; }
    // The ball of a number, 0 to 36; nullptr before `initialize` or for other numbers.
    [[nodiscard]] Clip* ball(int number) const;

private:
    void hideBalls();
    void checkFrame();

    Clip* graphic = nullptr;
    Clip* wheelClip = nullptr;
    int shownNumber = 0;
};

}  // namespace roulette
