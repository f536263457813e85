/*
 * Assembles the mobile client's stage and connects its parts. The constructor fixes the stage
 * size, then creates, stacks and wires the panels. Login events start the StartupChain, whose
 * hooks lead back here: to the background when texts are requested, to layoutScreen when the
 * documents are in, to startupFailed when the start breaks off. layoutScreen fills the panels,
 * connects the game channel and sets up the video. The main betting table passes its commands on
 * to the zoomed one by events, so that both show the same bets.
 */
#include "app/RouletteMobile.h"

#include "app/ConnectionWatch.h"
#include "app/Observer.h"
#include "app/StageClipMask.h"
#include "display/PressHold.h"
#include "display/ShapeClip.h"
#include "display/StageView.h"
#include "display/TextField.h"
#include "display/Tween.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/CalledBetsBar.h"
#include "games/GameController.h"
#include "games/GameState.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileChips.h"
#include "games/MobileTaskBar.h"
#include "games/ResultAnnouncer.h"
#include "games/ResultBanner.h"
#include "login/MobileStartup.h"
#include "media/VideoDetails.h"
#include "media/VideoManager.h"
#include "platform/Device.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "stores/Balance.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/GameResult.h"
#include "tables/History.h"
#include "tables/MobileGameHistory.h"
#include "tables/MobileHelp.h"
#include "tables/MobileStatistics.h"
#include "tables/ReconnectSummary.h"
#include "tables/TableLimits.h"
#include "ui/Language.h"
#include "ui/PopupWindow.h"
#include "ui/Style.h"
#include "ui/ToolTip.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/Features.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Logger.h"

#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <any>

namespace roulette {

namespace {

// Above the stage's top edge, where the status panel waits until it comes down.
constexpr double kStatusPanelStartY = -200;
constexpr double kTooltipScale = 2;
constexpr Seconds kVideoBufferTime{1};
constexpr double kChipsMargin = 6;
constexpr double kChipRowHeight = 68;  // the chips' diameter and a little room
constexpr double kResultGap = 8;
constexpr double kResultTop = 60;  // below the video refresh button in the top left corner
constexpr double kVideoDetailsMargin = 12;
// The result wheel sits inside the status panel, beside the panel background on its left,
// clear of the countdown and of the message below the panel. Where the stage leaves no room
// beside the panel, it sits centred under the message plate.
void placeResultWheel(GameStatus& status, GameResult& wheel) {
    const double panelLeft = status.bg()->x();
    // Reckoned in the status panel's own coordinates, as the wheel is its child. With the
    // background at x 300, a wheel 200 wide and the gap of 8, the wheel goes to x 92; a negative
    // result means it would be cut off at the left.
    const double besideX = panelLeft - GameResult::kWidth - kResultGap;
    if (besideX >= 0) {
        wheel.setPos(besideX, kResultTop);
        return;
    }
    const ShapeClip* plate = status.messagePlate();
    // Without a message plate the top of the panel's background is the reference instead.
    const double below = plate != nullptr ? plate->y() + plate->boundingRect().bottom() : status.bg()->y();
    wheel.setPos((GlobalConfig::STAGE_WIDTH - GameResult::kWidth) / 2, below + kResultGap);
}

// The status panel comes down over the zoomed table while betting is open. It is moved
// sideways, when the stage leaves room, to the middle of the free stretch between the zoomed
// table's buttons at the top left and the betting options docked at the top right, so that it
// covers neither; otherwise it stays centred.
void placeStatusPanel(GameStatus& status, const BetSpots& zoomed, const MobileBettingOptions& options) {
    double left = 0;
    // The control that reaches furthest to the right sets the left border of the free stretch;
    // missing controls are skipped, and with none at all the border stays at 0. The children are
    // included because an item's own rectangle need not cover what its children draw.
    for (Clip* control : {zoomed.panelArrowbtn(), zoomed.logout(), zoomed.trvBtn()}) {
        if (control != nullptr) {
            const QRectF drawn =
                control->mapRectToItem(&zoomed, control->boundingRect() | control->childrenBoundingRect());
            left = std::max(left, drawn.right() + kResultGap);
        }
    }
    const double right =
        GlobalConfig::STAGE_WIDTH - options.width() - RouletteMobile::kDockedOptionsMargin - kResultGap;
    const double panelLeft = status.bg()->x();
    if (right - left < GameStatus::kPanelWidth) {
        return;
    }
    // The background's offset inside the status clip is taken off, since the whole clip is moved.
    // A stretch from 200 to 600 and a panel 300 wide put the panel's edge at 250; with an offset
    // of 234 the clip's x becomes 16.
    status.setX((left + right - GameStatus::kPanelWidth) / 2 - panelLeft);
}

// The video's refresh button: a round dark plate with a gold rim and a gold circular arrow.
ShapeClip* refreshButtonArt() {
    const QColor gold(0xd4, 0xaf, 0x37);
    QPainterPath plate;
    plate.addEllipse(QRectF(0, 0, 44, 44));
    auto* art = new ShapeClip(plate, QBrush(QColor(0, 0, 0, 120)), QPen(gold, 3));
    const QRectF ring(11, 11, 22, 22);
    QPainterPath arrow;
    // Qt measures arc angles in degrees anticlockwise from three o'clock. The arc starts at 60 and
    // sweeps 280 to end at 340, which leaves a gap of 80 degrees; the arrow head below sits at the
    // 60 degree end.
    arrow.arcMoveTo(ring, 60);
    arrow.arcTo(ring, 60, 280);
    QPen line(gold, 3);
    line.setCapStyle(Qt::RoundCap);
    art->addPath(arrow, QBrush(Qt::NoBrush), line);
    // The head at the arc's open end, pointing on around the circle.
    QPainterPath head;
    head.moveTo(ring.center().x() + 4, ring.top() - 5);
    head.lineTo(ring.center().x() + 13, ring.top() + 3);
    head.lineTo(ring.center().x() + 2, ring.top() + 7);
    head.closeSubpath();
    art->addPath(head, QBrush(gold), QPen(Qt::NoPen));
    return art;
}

// Returns the clip in its own type, so that a panel can be created, named and assigned in one
// expression. stackPanels uses the name again as the child name.
template <class T>
T* named(T* clip, const char* name) {
    clip->setName(QString::fromLatin1(name));
    return clip;
}

QPainterPath rect(double width, double height) {
    QPainterPath path;
    path.addRect(0, 0, width, height);
    return path;
}

// The text of a "MobileTip" event, whichever text type the table sent.
QString tipText(const EventParams& event) {
    if (event.arg.empty()) {
        return {};
    }
    // Given a pointer, any_cast answers null for another type instead of throwing, so the text
    // types can be tried in turn. The match is exact: a string literal arrives as const char*, not
    // as std::string. An unknown type ends in an empty tip.
    if (const auto* text = std::any_cast<std::string>(&event.arg[0])) {
        return QString::fromStdString(*text);
    }
    if (const auto* text = std::any_cast<QString>(&event.arg[0])) {
        return *text;
    }
    if (const auto* text = std::any_cast<const char*>(&event.arg[0])) {
        return QString::fromUtf8(*text);
    }
    return {};
}

}  // namespace

RouletteMobile::RouletteMobile(Platform& services, StageView& stageView)
    : platform(platformFor(services)),
      view(stageView),
      language(Language::getInstance()),
      style(Style::getInstance()),
      state(State::getInstance()),
      tableConfig(TableConfig::getInstance()),
      balance(Balance::getInstance()),
      assetLoader("assetLoader", platform.http, services.scheduler),
      balanceLoader("balanceLoader", platform.http, services.scheduler),
      sendBetsLoader("sendBetsLoader", platform.http, services.scheduler),
      stageRoot(new Clip),
      shake(services.scheduler) {
    // 1. Registry constants.
    GlobalConfig::STAGE_WIDTH = 768;
    GlobalConfig::STAGE_HEIGHT = 1024;
    GlobalConfig::MOBILE = true;
    GlobalConfig::GAME = "roulette";
    GlobalConfig::LANGUAGE = "en";
    GlobalConfig::CLIENT = "generic";

    // 2. Stores, loaders and panels.
    balance.setMessenger(&platform.messenger);
    // The logger and the balance store are reached through getInstance and keep these pointers, so
    // the destructor takes both back.
    Logger::getInstance().setTransport(&platform.http);
    stageRoot->setName(QStringLiteral("stage"));
    view.stage().addItem(stageRoot);
    createPanels();
    stackPanels();

    // 3. Wiring; 4. clip rectangles; 5. video frame; 6. arrows; 7-8. device and stage.
    wireConstruction();
    createClipRectangles();
    setupVideoFrame();
    setupArrows();
    setupDevice();
    // With the feature off the announcer stays null, so code that uses it has to test the pointer.
    if (Features::enabled(Feature::Speech)) {
        resultAnnouncer = std::make_unique<ResultAnnouncer>(platform.speech);
    }
}

// Takes things down from the callers to the called: first the summary, the game channel and the
// startup chain, then the handlers that captured this object, and the panels at the end. The
// device and the view are not owned here, so a handler left in them could still call into a
// destroyed object.
RouletteMobile::~RouletteMobile() {
    summary.reset();
    socket.reset();
    chain.reset();
    platform.device.onAccelerometer = nullptr;
    platform.device.onBackKey = nullptr;
    platform.device.onHomeKey = nullptr;
    platform.device.onDeactivate = nullptr;
    platform.device.onActivate = nullptr;
    view.onTwoFingerTap = nullptr;
    Logger::getInstance().setTransport(nullptr);
    balance.setMessenger(nullptr);
    // Built on videoMask, which is deleted with the stage below, so it has to go first.
    videoHold.reset();
    // Deleting a graphics item deletes its children and takes it out of the scene. The stacked
    // panels therefore need no delete of their own, and their pointers are dead from here on.
    delete stageRoot;
}

// Runs while the platform member is being initialised and fills connectionWatch on the way. That
// member therefore has to be declared before platform; otherwise its own initialisation would come
// later and overwrite the pointer. The reference returned for the watch points into it, so the
// watch must live as long as platform is used.
Platform& RouletteMobile::platformFor(Platform& given) {
    // Read at construction: the loaders bind to the timed transport when they are made.
    if (Features::enabled(Feature::Connection)) {
        connectionWatch = std::make_unique<ConnectionWatch>(given);
        return connectionWatch->platform();
    }
    return given;
}

// The panels are created without a parent here and get one in stackPanels, which has to follow:
// until then nothing but the raw pointers holds them.
void RouletteMobile::createPanels() {
    bgMC = named(new Clip, "bgMC");
    videoMC = named(new VideoManager(platform), "videoMC");
    videoRefreshBtn = named(new Clip, "videoRefreshBtn");
    videoRefreshBtn->addChild(QStringLiteral("art"), refreshButtonArt());
    videoRefreshBtn->setMouseChildren(false);
    videoRefreshBtn->setButtonMode(true);
    videoRefreshBtn->setPos(12, 12);
    videoDetailsMC = named(new VideoDetails(platform.scheduler), "videoDetailsMC");
    videoTouchArea = named(new ShapeClip, "videoTouchArea");
    mobileStartupMC = named(new MobileStartup(platform), "mobileStartupMC");
    taskBarMC = named(new MobileTaskBar(platform), "taskBarMC");
    chipsMC = named(new MobileChips(platform), "chipsMC");
    historyMC = named(new History(platform), "historyMC");
    betSpotsMC = named(new BetSpots(platform), "betSpotsMC");
    betSpotsZoomInMC = named(new BetSpots(platform), "betSpotsZoomInMC");
    gameStatusMC = named(new GameStatus(platform), "gameStatusMC");
    gameResultMC = named(new GameResult(platform), "gameResultMC");
    bettingOptionsMC = named(new MobileBettingOptions(platform), "bettingOptionsMC");
    tableLimitsMC = named(new TableLimits(platform), "tableLimitsMC");
    helpMC = named(new MobileHelp(platform), "helpMC");
    gameHistoryMC = named(new MobileGameHistory(platform), "gameHistoryMC");
    // This panel and the result banner stay null when their feature is off, which is why
    // stackPanels, layoutScreen and placeResultBanner test the pointers.
    if (Features::enabled(Feature::Statistics)) {
        statisticsMC = named(new MobileStatistics(platform), "statisticsMC");
    }
    if (Features::enabled(Feature::ResultBanner)) {
        resultBannerMC = named(new ResultBanner(platform), "resultBannerMC");
    }
    popupMC = named(new PopupWindow(language), "popupMC");
    tooltipMC = named(new ToolTip(platform.frames), "tooltipMC");
    // Reporting is attached whether or not an observation is running, because the observer does
    // nothing while none is open.
    popupMC->reportTo(&Observer::getInstance());
    tooltipMC->reportTo(&Observer::getInstance());
    mobileStartupMC->reportTo(&Observer::getInstance());
    tooltipMC->setScale(kTooltipScale);
}

// The order of the addChild calls is the painting order: siblings added later lie on top. Moving a
// line here changes what covers what, and with it which panel gets a touch where two overlap.
void RouletteMobile::stackPanels() {
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    videoMask = named(new StageClipMask(stage), "videoMask");
    zoomMask = named(new StageClipMask(stage), "zoomMask");
    statusMask = named(new StageClipMask(stage), "statusMask");

    stageRoot->addChild(bgMC->name(), bgMC);
    stageRoot->addChild(videoMask->name(), videoMask);
    // The touch area goes in before the video and the readings, so it lies beneath both.
    videoMask->addChild(videoTouchArea->name(), videoTouchArea);
    videoMask->addChild(videoMC->name(), videoMC);
    videoMask->addChild(videoDetailsMC->name(), videoDetailsMC);
    stageRoot->addChild(taskBarMC->name(), taskBarMC);
    stageRoot->addChild(chipsMC->name(), chipsMC);
    stageRoot->addChild(historyMC->name(), historyMC);
    stageRoot->addChild(videoRefreshBtn->name(), videoRefreshBtn);
    stageRoot->addChild(betSpotsMC->name(), betSpotsMC);
    // addChild returns the child it was given, so the table hangs in the mask and not in the stage
    // itself. Its mask clips it at the stage's edges when it is moved out of sight; the status
    // panel on the next line is clipped in the same way.
    stageRoot->addChild(zoomMask->name(), zoomMask)->addChild(betSpotsZoomInMC->name(), betSpotsZoomInMC);
    stageRoot->addChild(statusMask->name(), statusMask)->addChild(gameStatusMC->name(), gameStatusMC);
    // As a child of the status panel the wheel moves, shows and hides with it.
    gameStatusMC->addChild(gameResultMC->name(), gameResultMC);
    stageRoot->addChild(bettingOptionsMC->name(), bettingOptionsMC);
    stageRoot->addChild(tableLimitsMC->name(), tableLimitsMC);
    if (resultBannerMC != nullptr) {
        stageRoot->addChild(resultBannerMC->name(), resultBannerMC);
    }
    stageRoot->addChild(helpMC->name(), helpMC);
    stageRoot->addChild(gameHistoryMC->name(), gameHistoryMC);
    if (statisticsMC != nullptr) {
        stageRoot->addChild(statisticsMC->name(), statisticsMC);
        statisticsMC->setVisible(false);
    }
    // The start screen sits below the popup, so that a popup about a failed start is seen.
    stageRoot->addChild(mobileStartupMC->name(), mobileStartupMC);
    stageRoot->addChild(popupMC->name(), popupMC);
    stageRoot->addChild(tooltipMC->name(), tooltipMC);

    // Stands the bar on the stage's lower edge: a bar 100 high gets y 924, and the chip row,
    // reckoned from it, y 856. The bar has to be placed before the chips for this reason.
    taskBarMC->setY(GlobalConfig::STAGE_HEIGHT - taskBarMC->height());
    // The chip row sits just above the task bar, below the betting tables.
    chipsMC->setPos(kChipsMargin, taskBarMC->y() - kChipRowHeight);
    historyMC->setX(GlobalConfig::STAGE_WIDTH - historyMC->width());
    betSpotsZoomInMC->setVisible(false);
    gameStatusMC->setVisible(false);
    gameStatusMC->setY(kStatusPanelStartY);
    gameResultMC->setVisible(false);
    bettingOptionsMC->setVisible(false);
    helpMC->setVisible(false);
    gameHistoryMC->setVisible(false);
    popupMC->setVisible(false);
    tooltipMC->setVisible(false);
    videoDetailsMC->setVisible(false);
}

// Makes the connections that are needed before the documents arrive. Those between the laid out
// game panels wait for wirePanelEvents.
void RouletteMobile::wireConstruction() {
    videoRefreshBtn->onTap = [this](Clip&) { videoMC->connectToMainHub(); };
    wireVideo();
    wireObserver();

    // The chain knows nothing of the panels and reaches them through these hooks. userFragment
    // reads the user id from the start screen and keepUserId writes one back, through the same
    // overloaded method.
    StartupChain::Hooks hooks;
    hooks.userFragment = [this] { return mobileStartupMC->userID(); };
    hooks.keepUserId = [this](const std::string& id) { mobileStartupMC->userID(id); };
    hooks.textsRequested = [this] { putTableBackground(); };
    hooks.documentsArrived = [this] { layoutScreen(); };
    hooks.failed = [this](const StartupChain::Failure& failure) { startupFailed(failure); };
    chain = std::make_unique<StartupChain>(assetLoader, std::move(hooks));
    assetLoader.addEventListener(
        events::kComplete, [this](const EventParams&) { assetLoaded(); }, lifetime.token());
    assetLoader.addEventListener(
        events::kError,
        [this](const EventParams& event) {
            // A logout page that cannot be loaded still lets the player leave.
            if (event.argAs<std::string>(0) == "logout") {
                // Other failed requests pass through this listener without effect.
                platform.device.exitApplication(0);
            }
        },
        lifetime.token());

    mobileStartupMC->addEventListener(
        events::kLoginSuccess, [this](const EventParams&) { chain->startRealPlay(); }, lifetime.token());
    mobileStartupMC->addEventListener(
        MobileStartup::FREE_PLAY, [this](const EventParams&) { chain->startFreePlay(); }, lifetime.token());

    // Both arrows share one handler, so the tap does not tell it which table was touched.
    for (BetSpots* table : {betSpotsMC, betSpotsZoomInMC}) {
        if (Clip* arrow = table->panelArrowbtn()) {
            arrow->onTap = [this](Clip&) { arrowTouched(); };
        }
    }
    if (Clip* site = betSpotsMC->trvBtn()) {
        site->onTap = [this](Clip&) { mobileStartupMC->launchSite(); };
    }
}

// The masks share the stage's whole rectangle as their area, so what they hold is cut at the
// stage's edges and nowhere inside.
void RouletteMobile::createClipRectangles() {
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    for (StageClipMask* mask : {statusMask, zoomMask, videoMask}) {
        mask->setArea(stage);
    }
}

void RouletteMobile::wireVideo() {
    videoMC->useToolTip(tooltipMC);
    videoMC->reportTo(&Observer::getInstance());
    videoMC->addEventListener(
        events::kVideoLoaded,
        [this](const EventParams&) {
            videoLoaded = true;
            Observer::getInstance().video(events::kVideoLoaded);
        },
        lifetime.token());
    videoMC->addEventListener(
        events::kVideoStats,
        [this](const EventParams&) {
            // One statistics event serves two readers from the same manager: the readings on the
            // stage and the observer's "video_stats" line.
            videoDetailsMC->readFrom(*videoMC);
            Observer::getInstance().videoStats(videoMC->fps(), videoMC->buffer().count(), videoMC->dframes(),
                                               videoMC->mbps(), videoMC->delay());
        },
        lifetime.token());
    // The hold is watched on the mask, the common parent of the picture, its touch area and the
    // readings, rather than on the video alone.
    videoHold = std::make_unique<PressHold>(*videoMask, platform.scheduler, [this] { videoDetailsMC->toggle(); });
}

// Reads the video frame, the wheel's place and the status panel's x, so it has to run after
// setupVideo, placeResultWheel and placeStatusPanel, as it does in layoutScreen. A later change to
// one of these needs another call.
void RouletteMobile::fitVideoDetails() {
    // Only the part of the picture on the stage counts: a frame from x -100 to 868 is cut to 0 to
    // 768, so the readings start in the visible corner.
    const QRectF frame =
        videoMC->videoFrame().intersected(QRectF(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT));
    QPainterPath area;
    area.addRect(frame);
    videoTouchArea->clear();
    // Filled with a transparent brush, as the area is there to be touched and not to be seen.
    videoTouchArea->addPath(area, QBrush(Qt::transparent));
    // In the corner, moved down below the refresh button and the result wheel (where the
    // status panel shows it) when either sits there too, so that neither covers the readings.
    QRectF panel = videoDetailsMC->bounds();
    panel.moveTopLeft(frame.topLeft() + QPointF(kVideoDetailsMargin, kVideoDetailsMargin));
    // Adds the status panel's x but leaves out its y. The panel may be waiting at y -200 at this
    // moment, and what matters is where the wheel lies once the panel is down.
    const QRectF wheel =
        gameResultMC->mapRectToItem(gameStatusMC, QRectF(0, 0, GameResult::kWidth, GameResult::kHeight))
            .translated(gameStatusMC->x(), 0);
    // The tests build on each other: a panel moved below the button is then tested against the
    // wheel at its new place, and may move again. A rectangle that ends at y 56 puts the panel's
    // top at 68.
    for (const QRectF& above : {videoRefreshBtn->bounds(), wheel}) {
        if (above.intersects(panel)) {
            panel.moveTop(above.bottom() + kVideoDetailsMargin);
        }
    }
    videoDetailsMC->setPos(panel.topLeft());
}

void RouletteMobile::placeResultBanner() {
    if (resultBannerMC == nullptr) {
        return;
    }
    // The studio's camera films the wheel with its hub at 47 % across and 49 % down the picture
    // and the inner edge of its pockets 20 % of the picture's height from the hub: the banner
    // sits on the hub, inside that ring, so it never covers the ball's pocket.
    const QRectF frame = videoMC->videoFrame();
    const QPointF hub(frame.left() + frame.width() * 0.47, frame.top() + frame.height() * 0.49);
    const double pocketsInner = frame.height() * 0.20;
    resultBannerMC->setPos(hub);
    // The banner may fill 85 % of the ring and is never enlarged beyond its own size. A picture
    // 600 high gives a ring of 120 and so a banner radius of at most 102.
    resultBannerMC->setScale(std::min(1.0, pocketsInner * 0.85 / ResultBanner::kRadius));
}

// Prepares the video clip before the streams are known. The stream names and the picture's size
// follow in setupVideo, once the table's documents are stored.
void RouletteMobile::setupVideoFrame() {
    videoMC->setMouseChildren(false);
    videoMC->setButtonMode(false);
    videoMC->tooltip(false);
    videoMC->setupVideo(0, 0, kVideoBufferTime);
    videoMC->gotoAndStop(1);
    if (Clip* border = videoMC->child<Clip>("videoBorderMC")) {
        border->gotoAndStop(2);
        border->setVisible(false);
    }
    if (Clip* loader = videoMC->child<Clip>("videoLoaderMC")) {
        // Centred across the stage, not across the picture; its height on the stage is left as it
        // is.
        loader->setX((GlobalConfig::STAGE_WIDTH - loader->width()) / 2);
    }
    if (Clip* optimising = videoMC->child<Clip>("videoOpLoaderMC")) {
        optimising->setVisible(false);
        optimising->stop();
    }
}

// The arrows start in opposite states, matching their tables: the main one is in front and the
// zoomed one hidden.
void RouletteMobile::setupArrows() {
    if (Clip* arrow = betSpotsZoomInMC->panelArrowbtn()) {
        arrow->gotoAndStop(QStringLiteral("off"));
        arrow->setButtonMode(true);
    }
    if (Clip* arrow = betSpotsMC->panelArrowbtn()) {
        arrow->gotoAndStop(QStringLiteral("on"));
        arrow->setButtonMode(true);
    }
}

// The keys, the deactivation and keeping the screen awake are handled on ARM devices only; the
// two-finger tap and the accelerometer are connected everywhere.
void RouletteMobile::setupDevice() {
    Device& device = platform.device;
    if (device.isArm()) {
        device.keepAwake(true);
        device.onDeactivate = [this] { deactivated(); };
        device.onBackKey = [this] { logoutKey(); };
        device.onHomeKey = [this] { logoutKey(); };
    }
    view.setStageSize(GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    view.onTwoFingerTap = [this] { twoFingerTap(); };
    // The handler is set before the start, so the first reading already finds it.
    device.onAccelerometer = [this](const AccelerometerReading& reading) { accelerometerUpdate(reading); };
    device.startAccelerometer();
}

void RouletteMobile::putTableBackground() {
    // A start that failed can be tried again, so an earlier background may still be there and
    // would pile up under the new one. childItems returns its list by value, so removing children
    // does not disturb the loop.
    for (QGraphicsItem* item : bgMC->childItems()) {
        bgMC->removeChild(item);
    }
    const double width = GlobalConfig::STAGE_WIDTH;
    const double height = GlobalConfig::STAGE_HEIGHT;
    QLinearGradient felt(0, 0, 0, height);
    felt.setColorAt(0, QColor(0x0b, 0x5e, 0x2f));
    felt.setColorAt(1, QColor(0x04, 0x2a, 0x14));
    bgMC->addChild(QStringLiteral("table"), new ShapeClip(rect(width, height), QBrush(felt)));
}

void RouletteMobile::startupFailed(const StartupChain::Failure& failure) {
    // Over the start screen, so the player learns why the choices came back.
    showCommunicationError();
    // The two kinds of start go back to the start screen by different calls, so the chain is asked
    // which one was under way. The outside callback comes last, when the screen is usable again.
    if (chain->freePlay()) {
        mobileStartupMC->freePlayError();
    } else {
        mobileStartupMC->returnToChoices();
    }
    if (onStartupFailed) {
        onStartupFailed(failure);
    }
}

// Called whenever one of the awaited parts may have arrived, so the order of the layout, the
// balance and the history does not matter. The screenFilled flag lets the notice go out once,
// however often the method is called afterwards. It is set before the callback, so a call made
// from there returns at once.
void RouletteMobile::checkScreenFilled() {
    if (screenFilled || !screenLaidOut || !balanceAnswered || !historyAnswered) {
        return;
    }
    screenFilled = true;
    Observer::getInstance().filled();
    if (onScreenFilled) {
        onScreenFilled();
    }
}

// Runs when the chain's documents have arrived. The order counts: the stores are filled first
// because the panels read them, the tables come before what is measured from them, and the game
// channel is connected after its listeners are in place.
void RouletteMobile::layoutScreen() {
    // 1-3. Stores, idle limit, server errors and the table's registry fields.
    if (const auto error = chain->storeDocuments()) {
        // A server error is shown and logged but does not end the layout: the rest of the screen
        // is still built.
        showErrorMessage(language.getProperty("error"), language.getProperty("error_" + error->id), error->id);
        Config::log(error->logLine);
    }

    // 4. Task bar.
    taskBarMC->initialize();
    taskBarMC->addEventListener(
        events::kHelp, [this](const EventParams&) { helpMC->showHelp(); }, lifetime.token());
    taskBarMC->addEventListener(
        events::kHistory, [this](const EventParams&) { gameHistoryMC->showHistory(); }, lifetime.token());
    if (statisticsMC != nullptr) {
        taskBarMC->addEventListener(
            events::kStatistics, [this](const EventParams&) { statisticsMC->showStatistics(); }, lifetime.token());
        statisticsMC->onNumberPicked = [this](int number) { betOnNumber(number); };
    }

    // 5. The other panels.
    gameStatusMC->initialize();
    tableLimitsMC->initialize();
    bettingOptionsMC->initialize();
    // Generated before layoutTables hands the chip row to both tables.
    chipsMC->generateChips(state.getProperty("chip_amounts"));
    gameStatusMC->setForMobile();
    gameResultMC->initialize();
    // Placed inside the status panel, so the sideways move by placeStatusPanel further down
    // carries the wheel along.
    placeResultWheel(*gameStatusMC, *gameResultMC);
    helpMC->initialize();
    gameHistoryMC->initialize();
    if (statisticsMC != nullptr) {
        statisticsMC->initialize();
    }
    historyMC->initialize();
    // Set before the request goes out, so that even an immediate answer is counted.
    historyMC->onAnswered = [this] {
        historyAnswered = true;
        checkScreenFilled();
    };
    historyMC->requestHistory();

    // 6-9. The two betting tables, then the zoomed panel out of sight.
    layoutTables();
    // Measures the buttons of the zoomed table and the width of the betting options, so both have
    // to be initialised by now.
    placeStatusPanel(*gameStatusMC, *betSpotsZoomInMC, *bettingOptionsMC);
    hideBetSpotsZoomInMC();
    fitPanelsToStage();

    // 10. Panel events, and the favourite bets when they are switched on.
    wirePanelEvents();
    setupFavourites();

    // 11-13. Balance, game channel, video.
    loadBalance();
    socket = std::make_unique<GameController>(platform);
    wireGameChannel();
    if (connectionWatch) {
        connectionWatch->show(*socket, *taskBarMC, *tooltipMC, GlobalConfig::STAGE_WIDTH);
    }
    wireReconnectSummary();
    putWindowsAsideForPopups();
    keepTipsClearOfTheCountdown();
    wireBanners();
    // Connecting waits until the listeners, the reconnect summary and the banners are wired, so
    // that the first messages find them ready.
    socket->connectToSocket(GlobalConfig::SERVER, static_cast<int>(GlobalConfig::SOCKET_PORT));
    // Sets the frame that fitVideoDetails and placeResultBanner read, and so comes before them.
    setupVideo();
    fitVideoDetails();
    placeVideoNotice();
    placeResultBanner();

    // 14. The game screen comes to the front.
    mobileStartupMC->setVisible(false);
    screenLaidOut = true;
    Observer::getInstance().laidOut(GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT, panelAreas());
    if (onLaidOut) {
        onLaidOut();
    }
    // The history or the balance may have answered while the layout was still under way; those
    // calls returned early, and this one makes up for them.
    checkScreenFilled();
}

// Puts a chip on the straight bet of a number picked in the statistics, on the table now in front.
// A number out of range or a closed table leaves the bets untouched and writes a log line.
void RouletteMobile::betOnNumber(int number) {
    BetSpots& table = tableInFront();
    // The number itself is the index into STRAIGHTS, so the range has to be checked before the
    // lookup. An array of 37 entries would admit 0 to 36; the cast keeps the comparison signed.
    if (number < 0 || number >= static_cast<int>(BetSpotCatalogue::STRAIGHTS.size()) || !table.bettingEnabled()) {
        Debug::log("STATISTICS: " + std::to_string(number) + " picked while betting is closed");
        return;
    }
    if (BetSpot* spot = table.spot(BetSpotCatalogue::STRAIGHTS[static_cast<std::size_t>(number)])) {
        spot->placeChip();
    }
}

// Gives both tables the same chips, bet data and limits, since a bet made on one is copied to the
// other. Both start with betting disabled.
void RouletteMobile::layoutTables() {
    const pugi::xml_document* gameData = chain->gameDataDocument();
    // Without a document the tables get pugixml's empty node, which can be queried like a real one
    // and simply has no children.
    const pugi::xml_node data = gameData != nullptr ? gameData->document_element() : pugi::xml_node();
    const double tableMin = state.getPropertyAsNumber("table_bet_min_limit");
    const double tableMax = state.getPropertyAsNumber("table_bet_max_limit");

    betSpotsMC->initialize();
    betSpotsMC->disableBetting();
    betSpotsMC->disableNSBets();
    betSpotsMC->chipsMC(chipsMC);
    betSpotsMC->assignDataToBetSpots(data);
    betSpotsMC->setupBettingLimits(tableMin, tableMax);
    betSpotsMC->switchView();

    betSpotsZoomInMC->betname("betSpotsZoomInMC");
    betSpotsMC->betname("betSpotsMC");

    betSpotsZoomInMC->setForMobile();
    betSpotsZoomInMC->initialize();
    betSpotsZoomInMC->disableBetting();
    betSpotsZoomInMC->disableNSBets();
    // The zoomed table is in front only while bets are asked for: its game-in-progress marker,
    // which would lie on its place-bets marker, is never shown.
    for (Clip* blink : {betSpotsZoomInMC->placeBetsBlink(), betSpotsZoomInMC->gameProgressBlink()}) {
        blink->setVisible(false);
        blink->stop();
    }
    betSpotsZoomInMC->chipsMC(chipsMC);
    betSpotsZoomInMC->assignDataToBetSpots(data);
    betSpotsZoomInMC->setupBettingLimits(tableMin, tableMax);
    betSpotsZoomInMC->switchView();
}

// The main table leads: clearing, repeating, doubling, undoing and opening or closing the bets are
// passed from it to the zoomed table and not back, so these commands cannot circle. Chips are the
// exception and go in either direction. layoutScreen calls this once per layout; a second call
// would add the listeners again.
void RouletteMobile::wirePanelEvents() {
    const OwnerToken owner = lifetime.token();
    gameStatusMC->addEventListener(
        events::kTimerEnded, [this](const EventParams&) { endBetting(); }, owner);
    betSpotsMC->addEventListener(
        events::kUpdateBet, [this](const EventParams& e) { updateBetAmount(e); }, owner);
    betSpotsMC->addEventListener(
        events::kShowWinnings, [this](const EventParams&) { showWinnings(); }, owner);
    betSpotsMC->addEventListener(
        events::kEndGame, [this](const EventParams&) { endGame(); }, owner);
    BetSpots* zoomed = betSpotsZoomInMC;
    betSpotsMC->addEventListener(
        events::kClearTableEvent, [zoomed](const EventParams&) { zoomed->clearTable(); }, owner);
    betSpotsMC->addEventListener(
        events::kRepeatEvent, [zoomed](const EventParams&) { zoomed->repeat(); }, owner);
    betSpotsMC->addEventListener(
        events::kDoubleBetEvent, [zoomed](const EventParams&) { zoomed->doubleBet(); }, owner);
    betSpotsMC->addEventListener(
        events::kUndoEvent, [zoomed](const EventParams&) { zoomed->undo(); }, owner);
    betSpotsMC->addEventListener(
        events::kDisableBettingEvent, [zoomed](const EventParams&) { zoomed->disableBetting(); }, owner);
    betSpotsMC->addEventListener(
        events::kEnableBettingEvent, [zoomed](const EventParams&) { zoomed->enableBetting(); }, owner);
    betSpotsMC->addEventListener(
        events::kClearAllLastBetsEvent, [zoomed](const EventParams&) { zoomed->clearAllLastBets(); }, owner);
    betSpotsMC->addEventListener(
        events::kMobileTip,
        [this](const EventParams& e) {
            // Every table tip is a new message on the same target, the video: hidden first, so a
            // tip still fading in cannot swallow it.
            tooltipMC->hideTip();
            tooltipMC->showTip(tipText(e), *videoMC, QStringLiteral("absolute"), QStringLiteral("center"), -50, 20, 0,
                               true);
        },
        owner);
    for (BetSpots* table : {betSpotsMC, betSpotsZoomInMC}) {
        if (Clip* logout = table->logout()) {
            logout->onTap = [this](Clip&) { logoutTouched(); };
        }
    }

    // Chip cloning follows the panel in front; only one direction is on at a time.
    betSpotsMC->addEventListener(
        events::kCloneChipEvent,
        [this](const EventParams& e) {
            // If both directions were on, a copied chip that raised the event again would be sent
            // back to the table it came from.
            if (cloneDirection == CloneDirection::MainToZoomed) {
                betSpotsZoomInMC->cloneChip(e);
            }
        },
        owner);
    betSpotsZoomInMC->addEventListener(
        events::kCloneChipEvent,
        [this](const EventParams& e) {
            if (cloneDirection == CloneDirection::ZoomedToMain) {
                betSpotsMC->cloneChip(e);
            }
        },
        owner);

    // The neighbour count set on either view is the count of both.
    for (BetSpots* table : {betSpotsMC, betSpotsZoomInMC}) {
        if (CalledBetsBar* bar = table->calledBetsBar()) {
            bar->onCount = [this](int count) {
                (void)betSpotsMC->neighbourCount(count);
                (void)betSpotsZoomInMC->neighbourCount(count);
            };
        }
    }

    // Repeat, double and undo go to the main table alone, because its own events carry them on to
    // the zoomed one. Calling both tables here could apply a command to the zoomed table twice.
    BetSpots* main = betSpotsMC;
    bettingOptionsMC->addEventListener(
        events::kRepeat, [main](const EventParams&) { main->repeat(); }, owner);
    bettingOptionsMC->addEventListener(
        events::kDoubleBet, [main](const EventParams&) { main->doubleBet(); }, owner);
    bettingOptionsMC->addEventListener(
        events::kUndo, [main](const EventParams&) { main->undo(); }, owner);
    bettingOptionsMC->addEventListener(
        events::kShowHideNeighbourSpecialBets,
        [this, main, zoomed](const EventParams&) {
            // Where only the zoomed table has the racetrack, that table is brought to the front if
            // it is not showing, and the main one is left alone. Otherwise both are switched
            // together, so that changing tables does not change what is open.
            if (racetrackOnZoomedTableOnly()) {
                if (!panelShowing) {
                    showBetSpotsZoomInMC();
                }
                zoomed->showHideNeighbourSpecialBets();
                return;
            }
            main->showHideNeighbourSpecialBets();
            zoomed->showHideNeighbourSpecialBets();
        },
        owner);
}

// Reads the stream names from the table configuration, so the documents have to be stored first.
// The names go in the order low, medium, high.
void RouletteMobile::setupVideo() {
    videoMC->streams(
        {tableConfig.getProperty("low_mob"), tableConfig.getProperty("med_mob"), tableConfig.getProperty("high_mob")});
    videoMC->application(kApplicationName);
    // Without a settings document this step is skipped, and the manager keeps the settings it has.
    if (const pugi::xml_document* settings = startupDocuments().settingsDocument()) {
        videoMC->videoSettings(*settings);
    }
    videoMC->setVideoFrame(0, 0, VideoManager::kDefaultWidth, VideoManager::kDefaultHeight);
    videoMC->setSmoothing(true);
}

// Only the exact kind "error" gives the error look; another value, even a misspelt one, is shown
// as information.
void RouletteMobile::showErrorMessage(const std::string& title, const std::string& message, const std::string& code,
                                      const std::string& kind) {
    if (kind == "error") {
        popupMC->showError(title, message, code);
    } else {
        popupMC->showInfo(title, message, code);
    }
}

}  // namespace roulette
