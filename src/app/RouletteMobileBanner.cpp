// The shell's part of the notices over the game screen: the banner over the betting table while
// the game channel is down, which also closes betting until the channel is back and takes down
// what the status panel told of the last game, and the video's notice of a missing picture;
// both are reported to the observer.
#include "app/RouletteMobile.h"

#include "app/Observer.h"
#include "games/BetSpots.h"
#include "games/ConnectionBanner.h"
#include "games/GameController.h"
#include "games/GameState.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileChips.h"
#include "media/VideoManager.h"
#include "platform/EventNames.h"
#include "tables/GameResult.h"
#include "tables/History.h"
#include "tables/MobileHelp.h"
#include "utilities/GlobalConfig.h"

#include <algorithm>

namespace roulette {

namespace {

constexpr double kBannerMargin = 16;

void report(const char* name, const NoticeBanner& banner) {
    Observer::getInstance().banner(name, banner.shown(), banner.text().toStdString());
}

}  // namespace

void RouletteMobile::wireBanners() {
    connectionBannerMC =
        new ConnectionBanner(std::min(ConnectionBanner::kWidth, GlobalConfig::STAGE_WIDTH - 2 * kBannerMargin));
    connectionBannerMC->setName(QStringLiteral("connectionBannerMC"));
    stageRoot->addChild(connectionBannerMC->name(), connectionBannerMC);
    connectionBannerMC->stackBefore(helpMC);
    connectionBannerMC->onChanged = [](const NoticeBanner& banner) { report("connection", banner); };
    videoMC->notice().onChanged = [](const NoticeBanner& banner) { report("video", banner); };

    socket->addEventListener(
        events::kConnectionProgress,
        [this](const EventParams& e) {
            const bool wasDown = connectionBannerMC->channelDown();
            connectionBannerMC->centreOn(bannerCentre());
            connectionBannerMC->follow(e.argAs<SocketManager::Progress>());
            if (!wasDown && connectionBannerMC->channelDown()) {
                channelLost();
            } else if (wasDown && !connectionBannerMC->channelDown()) {
                channelBack();
            }
        },
        lifetime.token());
}

void RouletteMobile::placeVideoNotice() {
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    QRectF shown = videoMC->mapRectToItem(stageRoot, videoMC->videoFrame()).intersected(stage);
    const QRectF results = historyMC->mapRectToItem(stageRoot, historyMC->drawnBounds());
    if (results.intersects(shown) && results.center().x() > shown.center().x()) {
        shown.setRight(results.left());
    }
    videoMC->placeNotice(videoMC->mapRectFromItem(stageRoot, shown));
}

QPointF RouletteMobile::bannerCentre() const {
    // Over the middle of the table in front, as much of it as lies on the stage, and whole on the
    // stage itself, which on the phone is not much wider than the banner.
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    const BetSpots& table = tableInFront();
    QPointF centre = table.mapRectToItem(stageRoot, table.drawnBounds()).intersected(stage).center();
    const double half = connectionBannerMC->width() / 2 + kBannerMargin;
    centre.setX(std::clamp(centre.x(), half, std::max(half, stage.width() - half)));
    return centre;
}

void RouletteMobile::channelLost() {
    bettingOptionsMC->disableBettingOptions();
    betSpotsMC->disableBetting();
    betSpotsZoomInMC->disableBetting();
    chipsMC->disableChips();
    stopAskingForBets();
    // A result or a bet status of the last game would read as news of the games to come.
    gameStatusMC->clearMessage();
    showResultWheel(false);
}

void RouletteMobile::showResultWheel(bool shown) {
    gameResultMC->setVisible(shown);
    // The result and its banner lie over the middle of the picture: the notice of a missing
    // picture gives way to them while they show.
    videoMC->holdNotice(shown);
}

void RouletteMobile::channelBack() {
    const int code = GameState::state();
    if (gameUnderWay && code >= GameState::BETS_OPEN && code < GameState::BETS_CLOSED) {
        openBettingIfFunded();
    }
}

}  // namespace roulette
