#include "app/RouletteMobileAndroid.h"

#include "app/StageClipMask.h"
#include "display/StageView.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileChips.h"
#include "games/MobileTaskBar.h"
#include "login/MobileStartup.h"
#include "media/VideoManager.h"
#include "stores/TableConfig.h"
#include "tables/History.h"
#include "tables/TableLimits.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

#include <QPainter>

namespace roulette {

namespace {

constexpr double kChipsScale = 1.5;
constexpr double kOptionsScale = 1.2;
constexpr double kLimitsScale = 1.31;

}  // namespace

RouletteMobileAndroid::RouletteMobileAndroid(Platform& services, StageView& stageView)
    : RouletteMobile(services, stageView) {
    GlobalConfig::MOBILE_PLATFORM = "android";
    GlobalConfig::STAGE_WIDTH = kStageWidth;
    GlobalConfig::STAGE_HEIGHT = kStageHeight;
    Config::MOBILE_HELP_PATH = "/player/games/help/en/roulette/mobile_android.xml";
    createClipRectangles();
    view.setStageSize(kStageWidth, kStageHeight);
    view.setRenderHint(QPainter::SmoothPixmapTransform, false);
    mobileStartupMC->offerRealPlay(false);
    mobileStartupMC->fitStage();
    layoutForPhone();
}

void RouletteMobileAndroid::layoutForPhone() {
    const double bottom = kStageHeight - kTaskBarRise;
    taskBarMC->setY(bottom);
    chipsMC->setScale(kChipsScale);
    chipsMC->setPos(4, bottom - chipsMC->height() - 4);
    bettingOptionsMC->setScale(kOptionsScale);
    historyMC->setX(kStageWidth - historyMC->width());
    tableLimitsMC->setScale(kLimitsScale);
    tableLimitsMC->setX(kStageWidth - tableLimitsMC->width());
    videoRefreshBtn->setPos(kStageWidth - videoRefreshBtn->width() - 8, 8);
    if (Clip* loader = videoMC->child<Clip>("videoLoaderMC")) {
        loader->setX((kStageWidth - loader->width()) / 2);
    }
}

void RouletteMobileAndroid::setupVideo() {
    videoMC->streams(
        {tableConfig.getProperty("low_mob"), tableConfig.getProperty("med_mob"), tableConfig.getProperty("high_mob")});
    videoMC->setVideoFrame(-20, 0, 500, 400);
    videoMC->application(kApplicationName);
    if (const pugi::xml_document* settings = startupDocuments().settingsDocument()) {
        videoMC->videoSettings(*settings);
    }
}

}  // namespace roulette
