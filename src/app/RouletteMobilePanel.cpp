// The zoomed betting panel and the device half of RouletteMobile: the slides of the zoomed
// table, the arrows, shake, the back and home keys, the logout button, deactivation and the
// two-finger tap.
#include "app/RouletteMobile.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/Tween.h"
#include "games/BetSpots.h"
#include "games/GameState.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileTaskBar.h"
#include "media/VideoManager.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "tables/History.h"
#include "tables/TableLimits.h"
#include "utilities/GlobalConfig.h"

#include <QPainterPath>

#include <chrono>

namespace roulette {

namespace {

QPainterPath stageRect() {
    QPainterPath path;
    path.addRect(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    return path;
}

}  // namespace

void RouletteMobile::dockBettingOptions(double x, double y) {
    bettingOptionsMC->setPos(x, y);
}

void RouletteMobile::showBetSpotsZoomInMC(const std::string& mode) {
    betSpotsZoomInMC->setVisible(true);
    TweenOptions slide;
    slide.onComplete = [this] {
        dockBettingOptions(GlobalConfig::STAGE_WIDTH - bettingOptionsMC->width() - kDockedOptionsMargin,
                           kDockedOptionsY);
    };
    Tween::to(platform.frames, *betSpotsZoomInMC, "x", 0, std::chrono::milliseconds(kSlideMs), slide);

    betSpotsMC->setVisible(false);
    historyMC->setVisible(false);
    tableLimitsMC->setVisible(false);
    const int code = GameState::state();
    if (code >= GameState::BETS_OPEN && code < GameState::BETS_CLOSED) {
        bettingOptionsMC->setVisible(true);
    }
    panelShowing = true;
    betSpotsZoomInMC->switchView();
    betSpotsZoomInMC->disableNSBets();
    if (Clip* arrow = betSpotsZoomInMC->panelArrowbtn()) {
        arrow->gotoAndStop(QStringLiteral("off"));
    }
    cloneDirection = CloneDirection::ZoomedToMain;
    if (mode == "start") {
        if (Clip* blink = betSpotsZoomInMC->placeBetsBlink()) {
            blink->setVisible(true);
            blink->play();
        }
        if (Clip* blink = betSpotsMC->gameProgressBlink()) {
            blink->setVisible(false);
            blink->stop();
        }
    }
}

void RouletteMobile::hideBetSpotsZoomInMC(const std::string& mode) {
    TweenOptions slide;
    slide.onComplete = [this] {
        dockBettingOptions(1, 364);
        betSpotsZoomInMC->setVisible(false);
        historyMC->setVisible(true);
        tableLimitsMC->setVisible(true);
    };
    Tween::to(platform.frames, *betSpotsZoomInMC, "x", kHiddenPanelX, std::chrono::milliseconds(kSlideMs), slide);

    betSpotsMC->setVisible(true);
    panelShowing = false;
    if (Clip* arrow = betSpotsZoomInMC->panelArrowbtn()) {
        arrow->gotoAndStop(QStringLiteral("on"));
    }
    cloneDirection = CloneDirection::MainToZoomed;
    betSpotsMC->disableNSBets();
    if (mode == "end") {
        if (Clip* blink = betSpotsZoomInMC->placeBetsBlink()) {
            blink->stop();
            blink->setVisible(false);
        }
    }
}

void RouletteMobile::arrowTouched() {
    if (panelShowing) {
        hideBetSpotsZoomInMC();
    } else {
        showBetSpotsZoomInMC();
    }
}

void RouletteMobile::accelerometerUpdate(const AccelerometerReading& reading) {
    if (shake.reading(reading) != ShakeDetector::Reading::Shake) {
        return;
    }
    const int code = GameState::state();
    if (code == GameState::BETS_OPEN || code == GameState::BETS_CLOSING) {
        betSpotsZoomInMC->clearTable();
        betSpotsMC->clearTable();
    }
}

void RouletteMobile::logoutKey() {
    requestLogout();
}

void RouletteMobile::logoutTouched() {
    if (logoutMC == nullptr) {
        logoutMC = new Clip;
        logoutMC->setName(QStringLiteral("Logout"));
        logoutMC->addChild(QStringLiteral("bg"), new ShapeClip(stageRect(), QBrush(QColor(0, 0, 0, 200))));
        TextFormat format;
        format.size = 32;
        format.bold = true;
        format.color = 0xFFFFFF;
        format.align = TextAlign::Center;
        auto* text =
            logoutMC->addChild(QStringLiteral("text"), new TextField(QStringLiteral("Logging out..."), format));
        text->setFieldWidth(GlobalConfig::STAGE_WIDTH);
        text->setY(GlobalConfig::STAGE_HEIGHT / 2);
    }
    stageRoot->addChild(logoutMC->name(), logoutMC);
    requestLogout();
}

void RouletteMobile::requestLogout() {
    if (logoutRequested) {
        return;
    }
    logoutRequested = true;
    assetLoader.add(GlobalConfig::SITE_URL + kLogoutPage, "logout", RequestType::Text);
    assetLoader.start();
}

void RouletteMobile::assetLoaded() {
    if (logoutRequested && assetLoader.loaded("logout")) {
        platform.device.exitApplication(0);
    }
}

void RouletteMobile::deactivated() {
    videoMC->stopVideo();
}

void RouletteMobile::twoFingerTap() {
    const bool show = !historyMC->isVisible();
    historyMC->setVisible(show);
    tableLimitsMC->setVisible(show);
    for (const char* button : {"history", "help", "cashier"}) {
        if (Clip* clip = taskBarMC->child<Clip>(QString::fromLatin1(button))) {
            clip->setVisible(show);
        }
    }
}

}  // namespace roulette
