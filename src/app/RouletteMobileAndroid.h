#pragma once

#include "app/RouletteMobile.h"

namespace roulette {

// The client for Android phones: the whole base construction first, then a 480 × 800 stage
// (clip rectangles included), the Android help document, medium rendering quality, free play
// only on the start screen, the phone layout of the panels, and its own video frame.
class RouletteMobileAndroid : public RouletteMobile {
public:
    static constexpr double kStageWidth = 480;
    static constexpr double kStageHeight = 800;
    static constexpr double kTaskBarRise = 160;

    RouletteMobileAndroid(Platform& platform, StageView& view);

protected:
    void setupVideo() override;

private:
    void layoutForPhone();
};

}  // namespace roulette
