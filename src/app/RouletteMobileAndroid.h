#pragma once

#include "app/RouletteMobile.h"

#include <QRectF>

namespace roulette {

// The client for Android phones: the whole base construction first, then a 480 × 800 stage
// (clip rectangles included), the Android help document, medium rendering quality, free play
// only on the start screen, the phone layout of the panels, and its own video frame.
//
// The phone layout, top to bottom: the video (480 × 400) with the status panel along its top,
// the recent results strip, the video refresh button and the table limits (below the result
// wheel) down its right edge; the main table, whole, below them; the task bar, raised to 160
// above the bottom edge, with the chip selector in its upper part and its readouts and buttons
// moved down to its lower part. The zoomed table comes in between the status panel and the
// betting options, which lie in a row above the task bar while it is in front and above the
// table limits otherwise.
class RouletteMobileAndroid : public RouletteMobile {
public:
    static constexpr double kStageWidth = 480;
    static constexpr double kStageHeight = 800;
    static constexpr double kTaskBarRise = 160;
    static constexpr double kChipsScale = 1.5;
    static constexpr double kOptionsScale = 1.2;
    static constexpr double kLimitsScale = 1.31;
    // The height of the video frame, which the panels above the main table keep to.
    static constexpr double kVideoHeight = 400;

    RouletteMobileAndroid(Platform& platform, StageView& view);

protected:
    void setupVideo() override;
    void fitPanelsToStage() override;
    void placeResultBanner() override;
    [[nodiscard]] QPointF zoomedOptionsDock() const override;
    [[nodiscard]] QPointF mainOptionsDock() const override;

private:
    void layoutForPhone();
    // The betting options' drawn top and bottom below their position, on the stage.
    [[nodiscard]] QRectF optionsExtent() const;
};

}  // namespace roulette
