// The zoomed betting panel and the device half of RouletteMobile: the slides of the zoomed
// table, the arrows, shake, the back and home keys, the logout overlay, deactivation, and the
// areas of the panels on the stage.
#include "app/RouletteMobile.h"

#include "app/QuestionWindow.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/Tween.h"
#include "games/BetSpots.h"
#include "games/ConnectionBanner.h"
#include "games/GameState.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileChips.h"
#include "games/MobileTaskBar.h"
#include "games/NoticeBanner.h"
#include "games/ResultBanner.h"
#include "login/MobileStartup.h"
#include "media/VideoDetails.h"
#include "media/VideoManager.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "tables/GameResult.h"
#include "tables/History.h"
#include "tables/MobileGameHistory.h"
#include "tables/MobileHelp.h"
#include "tables/MobileStatistics.h"
#include "tables/TableLimits.h"
#include "ui/PopupWindow.h"
#include "ui/ToolTip.h"
#include "utilities/GlobalConfig.h"

#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace roulette {

namespace {

QPainterPath stageRect() {
    QPainterPath path;
    path.addRect(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    return path;
}

// The stage area that `drawn` (in the item's own units) covers, less what a clipping parent (a
// stage mask) cuts away, the item's scale on the stage and whether it is shown.
PanelArea areaOn(const QGraphicsItem& stage, const QGraphicsItem& item, const std::string& name, const QRectF& drawn) {
    // Everything is measured in the coordinates of `stage`. For a rotated or sheared item the
    // mapped result is the upright rectangle around it, so it can be larger than the item itself.
    QRectF area = item.mapRectToItem(&stage, drawn);
    if (const QGraphicsItem* parent = item.parentItem();
        parent != nullptr && (parent->flags() & QGraphicsItem::ItemClipsChildrenToShape) != 0) {
        // Only the direct parent's clipping counts, and its shape is reduced to its bounding
        // rectangle. An item spanning x 0 to 300 under a mask spanning 100 to 250 is reported as
        // 100 to 250. With no overlap the result is Qt's null rectangle, so position and size are
        // all 0.
        area = area.intersected(parent->mapRectToItem(&stage, parent->shape().boundingRect()));
    }
    const QTransform toStage = item.itemTransform(&stage);
    PanelArea panel;
    panel.name = name;
    panel.x = area.x();
    panel.y = area.y();
    panel.width = area.width();
    panel.height = area.height();
    // The length of the mapped horizontal unit vector, which stays right under rotation: at scale
    // 2 turned by 90 degrees, m11 is 0 and m12 is 2, giving 2. Vertical scale is not reported.
    panel.scale = std::hypot(toStage.m11(), toStage.m12());
    // Qt also gives false here when an ancestor is hidden. An item that is merely slid off the
    // stage still counts as visible.
    panel.visible = item.isVisible();
    return panel;
}

}  // namespace

void RouletteMobile::dockBettingOptions(QPointF at) {
    bettingOptionsMC->setPos(at);
}

// Right-aligned from the current width of the options, so the point has to be asked for again
// whenever they are docked.
QPointF RouletteMobile::zoomedOptionsDock() const {
    return {GlobalConfig::STAGE_WIDTH - bettingOptionsMC->width() - kDockedOptionsMargin, kDockedOptionsY};
}

QPointF RouletteMobile::mainOptionsDock() const {
    // Clear above the main table's row of called bets.
    return {1, 346};
}

// Brings the zoomed table in. The flags and the main table's visibility change at once, while the
// betting options move to their new dock only when the slide has ended.
void RouletteMobile::showBetSpotsZoomInMC(const std::string& mode) {
    betSpotsZoomInMC->setVisible(true);
    TweenOptions slide;
    slide.onComplete = [this] { dockBettingOptions(zoomedOptionsDock()); };
    Tween::to(platform.frames, *betSpotsZoomInMC, "x", 0, std::chrono::milliseconds(kSlideMs), slide);

    betSpotsMC->setVisible(false);
    historyMC->setVisible(false);
    tableLimitsMC->setVisible(false);
    const int code = GameState::state();
    // Relies on the numeric order of the states: from BETS_OPEN up to, but not including,
    // BETS_CLOSED. In other states the options keep whatever visibility they had.
    if (code >= GameState::BETS_OPEN && code < GameState::BETS_CLOSED) {
        bettingOptionsMC->setVisible(true);
    }
    // Set before the slide finishes, so a tap on the arrow during the slide already asks for the
    // opposite direction.
    panelShowing = true;
    // The message below the status panel would lie over the zoomed table's zero.
    gameStatusMC->placeMessageBeside(true);
    betSpotsZoomInMC->switchView();
    betSpotsZoomInMC->disableNSBets();
    if (Clip* arrow = betSpotsZoomInMC->panelArrowbtn()) {
        arrow->gotoAndStop(QStringLiteral("off"));
    }
    cloneDirection = CloneDirection::ZoomedToMain;
    // Only a "start" opening moves the blinking prompt from the main table to the zoomed one; for
    // other modes both blinks are left as they are.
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
    zoomedTableShown();
}

void RouletteMobile::hideBetSpotsZoomInMC(const std::string& mode) {
    TweenOptions slide;
    // The zoomed table has to stay visible until it has left the stage, otherwise the slide would
    // not be seen. The side items wait for the same moment.
    slide.onComplete = [this] {
        dockBettingOptions(mainOptionsDock());
        betSpotsZoomInMC->setVisible(false);
        showSideItems();
    };
    Tween::to(platform.frames, *betSpotsZoomInMC, "x", kHiddenPanelX, std::chrono::milliseconds(kSlideMs), slide);

    // Shown at the beginning of the slide, so that the main table is already there as the zoomed
    // one moves away.
    betSpotsMC->setVisible(true);
    panelShowing = false;
    gameStatusMC->placeMessageBeside(false);
    if (Clip* arrow = betSpotsZoomInMC->panelArrowbtn()) {
        arrow->gotoAndStop(QStringLiteral("on"));
    }
    cloneDirection = CloneDirection::MainToZoomed;
    betSpotsMC->disableNSBets();
    if (mode == "end") {
        stopAskingForBets();
    }
}

// Besides stopping the zoomed table's blink, this closes the information windows, so hiding with
// mode "end" closes them too.
void RouletteMobile::stopAskingForBets() {
    closeInformationWindows();
    if (Clip* blink = betSpotsZoomInMC->placeBetsBlink()) {
        blink->stop();
        blink->setVisible(false);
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
    // Readings reach the detector in every game state, and the state is checked only after a shake
    // is recognised. A shake outside betting is therefore used up without effect.
    if (shake.reading(reading) != ShakeDetector::Reading::Shake) {
        return;
    }
    const int code = GameState::state();
    if (code == GameState::BETS_OPEN || code == GameState::BETS_CLOSING) {
        // Both tables are cleared, whichever of them is in front.
        betSpotsZoomInMC->clearTable();
        betSpotsMC->clearTable();
    }
}

// Requests the logout without putting up the overlay that logOut() shows.
void RouletteMobile::logoutKey() {
    requestLogout();
}

void RouletteMobile::logOut() {
    // The overlay is built on the first call and reused afterwards. Its black backdrop has alpha
    // 200 of 255, so the stage shows through faintly.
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
    // Set before loading starts, because assetLoaded() ignores the logout page without it. It also
    // makes repeated requests, from the key or from logOut(), do nothing.
    logoutRequested = true;
    assetLoader.add(GlobalConfig::SITE_URL + kLogoutPage, "logout", RequestType::Text);
    assetLoader.start();
}

void RouletteMobile::assetLoaded() {
    // The application exits only once the logout page has loaded; another asset finishing first
    // does not end it.
    if (logoutRequested && assetLoader.loaded("logout")) {
        platform.device.exitApplication(0);
    }
}

void RouletteMobile::deactivated() {
    videoMC->stopVideo();
}

std::vector<PanelArea> RouletteMobile::panelAreas() const {
    std::vector<const Clip*> panels = {
        bgMC,       videoMC,          videoDetailsMC, taskBarMC,       chipsMC,          historyMC,     videoRefreshBtn,
        betSpotsMC, betSpotsZoomInMC, gameStatusMC,   gameResultMC,    bettingOptionsMC, tableLimitsMC, resultBannerMC,
        helpMC,     gameHistoryMC,    statisticsMC,   mobileStartupMC, logoutQuestionMC, popupMC,       tooltipMC};
    // The notices, each where it is stacked: the video's over the picture, the channel's below the windows.
    panels.insert(std::find(panels.begin(), panels.end(), videoMC) + 1, &videoMC->notice());
    // Searched for afresh, since the insertion above shifts the elements and may move the vector's
    // storage, which invalidates earlier iterators.
    panels.insert(std::find(panels.begin(), panels.end(), helpMC), connectionBannerMC);
    std::vector<PanelArea> areas;
    for (const Clip* panel : panels) {
        if (panel == nullptr) {
            continue;  // a panel of an addition that is switched off
        }
        areas.push_back(areaOn(*stageRoot, *panel, panel->name().toStdString(), panel->drawnBounds()));
    }
    // Reported under dotted names: the task bar's name, then the readout, then the part, as in
    // ".balanceMC.title". A readout or part that is not found is left out.
    for (const char* readout : {"balanceMC", "betMC", "gameidMC"}) {
        const std::string name = taskBarMC->name().toStdString() + "." + readout;
        if (const Clip* panel = taskBarMC->child<Clip>(QString::fromLatin1(readout))) {
            areas.push_back(areaOn(*stageRoot, *panel, name, panel->drawnBounds()));
        }
        for (const char* part : {"title", "value"}) {
            const QString path = QStringLiteral("%1.%2").arg(QLatin1String(readout), QLatin1String(part));
            if (const TextField* text = taskBarMC->child<TextField>(path)) {
                // Texts are measured by their lines rather than by drawnBounds(), which the panels
                // use.
                areas.push_back(areaOn(*stageRoot, *text, name + "." + part, text->linesRect()));
            }
        }
    }
    return areas;
}

}  // namespace roulette
