// The shell's part of the tips: every tip, the shell's over the video and each table's own,
// lies whole on the stage and never over the betting countdown.
#include "app/RouletteMobile.h"
#include "games/BetSpots.h"
#include "games/CountdownTimer.h"
#include "games/GameStatus.h"
#include "ui/ToolTip.h"
#include "utilities/GlobalConfig.h"

namespace roulette {

void RouletteMobile::keepTipsClearOfTheCountdown() {
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    const auto countdown = [this]() -> QRectF {
        const Clip* timer = gameStatusMC->timerMC();
        if (timer == nullptr || !timer->isVisible()) {
            return {};
        }
        return timer->mapRectToScene(timer->boundingRect() | timer->childrenBoundingRect());
    };
    for (ToolTip* tip : {tooltipMC, betSpotsMC->tip(), betSpotsZoomInMC->tip()}) {
        if (tip != nullptr) {
            tip->keepInside(stage);
            tip->keepClearOf(countdown);
        }
    }
}

}  // namespace roulette
