#include "app/RouletteMobileAndroid.h"

#include "app/PageButton.h"
#include "app/StageClipMask.h"
#include "app/ZoomedTablePages.h"
#include "display/ShapeClip.h"
#include "display/StageView.h"
#include "games/BetSpots.h"
#include "games/BetTableArt.h"
#include "games/CalledBetsBar.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileChips.h"
#include "games/MobileTaskBar.h"
#include "games/ResultBanner.h"
#include "games/TableGeometry.h"
#include "login/MobileStartup.h"
#include "media/VideoManager.h"
#include "stores/TableConfig.h"
#include "tables/GameResult.h"
#include "tables/History.h"
#include "tables/MobileGameHistory.h"
#include "tables/MobileHelp.h"
#include "tables/MobileStatistics.h"
#include "tables/TableLimits.h"
#include "utilities/Config.h"
#include "utilities/Features.h"
#include "utilities/GlobalConfig.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>

namespace roulette {

namespace {

// The room kept between panels, and between a panel and the stage's edge.
constexpr double kGap = 4;
// The status panel, moved left so that it clears the results strip on the right edge while
// the main table is in front, and the zoomed table's arrow at the top left while it is.
constexpr double kStatusShift = -11;

// What `panel` draws, in its parent's units.
QRectF drawnArea(const Clip& panel) {
    return panel.mapRectToParent(panel.drawnBounds());
}

// Moves `panel` sideways so that what it draws ends at the stage's right edge.
void toRightEdge(Clip& panel) {
    panel.setX(panel.x() + RouletteMobileAndroid::kStageWidth - drawnArea(panel).right());
}

// Moves `panel` down or up so that what it draws starts at `top`.
void toTop(Clip& panel, double top) {
    panel.setY(panel.y() + top - drawnArea(panel).top());
}

// The right end of the status panel's own plate on the stage, without the message and the
// wheel it carries.
double statusRight(const GameStatus& status) {
    return status.x() + drawnArea(*status.bg()).right();
}

// Scales `table` so that `part` of it fills `area` as far as its proportions allow: centred, or
// against the area's left edge with `toLeft`.
void fitTable(BetSpots& table, const QRectF& part, const QRectF& area, bool toLeft = false) {
    const double scale = std::min(area.width() / part.width(), area.height() / part.height());
    QPointF offset = area.center() - part.center() * scale;
    if (toLeft) {
        offset.setX(area.left() - part.left() * scale);
    }
    table.setTransform(QTransform(scale, 0, 0, scale, offset.x(), offset.y()));
}

// The outline of what `item` and everything in it draw, in its own units.
QPainterPath outlineOf(const QGraphicsItem& item) {
    QPainterPath outline = item.shape();
    for (const QGraphicsItem* child : item.childItems()) {
        outline |= item.mapFromItem(child, outlineOf(*child));
    }
    return outline;
}

// Puts `control`, a child of `table`, centred in `slot` of the stage as large as the slot
// allows, up to `most` times its own size, with the table in its place on the stage at
// `tablePos`. Returns the outline it draws there.
QPainterPath placeOnStage(Clip& control, const BetSpots& table, QPointF tablePos, const QRectF& slot, double most) {
    const QRectF own = control.boundingRect() | control.childrenBoundingRect();
    const double stageScale = std::min({slot.width() / own.width(), slot.height() / own.height(), most});
    const QSizeF size = own.size() * stageScale;
    const QPointF topLeft = slot.center() - QPointF(size.width(), size.height()) / 2;
    control.setScale(stageScale / table.transform().m11());
    control.setPos(table.transform().inverted().map(topLeft - own.topLeft() * stageScale - tablePos));
    const QTransform toStage =
        control.itemTransform(&table) * table.transform() * QTransform::fromTranslate(tablePos.x(), tablePos.y());
    return toStage.map(outlineOf(control));
}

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
    // The racetrack's ring cannot be touched on this stage: its bets are buttons on the page.
    betSpotsZoomInMC->offerRacetrackAsButtons();
    layoutForPhone();
}

RouletteMobileAndroid::~RouletteMobileAndroid() = default;

Clip* RouletteMobileAndroid::pageButton() const {
    return pageBtn;
}

void RouletteMobileAndroid::layoutForPhone() {
    const double barTop = kStageHeight - kTaskBarRise;
    taskBarMC->setY(barTop);
    taskBarMC->layOutTall(kStageWidth, kTaskBarRise);
    chipsMC->setScale(kChipsScale);
    chipsMC->setPos(kGap, barTop + kGap);
    bettingOptionsMC->setScale(kOptionsScale);
    bettingOptionsMC->arrangeInRow();
    toRightEdge(*historyMC);
    tableLimitsMC->setScale(kLimitsScale);
    // The loading indicators, centred in the video left of the results strip.
    for (const char* name : {"videoLoaderMC", "videoOpLoaderMC"}) {
        if (Clip* loader = videoMC->child<Clip>(QString::fromLatin1(name))) {
            loader->setX((drawnArea(*historyMC).left() - loader->width()) / 2);
        }
    }
}

void RouletteMobileAndroid::placeResultBanner() {
    if (resultBannerMC == nullptr) {
        return;
    }
    // The result wheel already lies over the picture's hub here: the banner takes its place
    // while it shows, as wide as the wheel and clear of the message plate above it, so it
    // covers no more of the picture than the wheel does.
    const QRectF wheel =
        gameResultMC->mapRectToItem(gameStatusMC, gameResultMC->drawnBounds()).translated(gameStatusMC->x(), 0);
    double radius = std::min(wheel.width(), wheel.height()) / 2;
    if (const ShapeClip* plate = gameStatusMC->messagePlate()) {
        const double plateBottom = plate->mapRectToItem(gameStatusMC, plate->boundingRect()).bottom();
        radius = std::min(radius, wheel.center().y() - plateBottom - kGap);
    }
    resultBannerMC->setPos(wheel.center());
    resultBannerMC->setScale(radius / ResultBanner::kRadius);
}

void RouletteMobileAndroid::fitPanelsToStage() {
    // The help and game history windows are built centred on the base stage.
    helpMC->setPos((kStageWidth - MobileHelp::kWidth) / 2, (kStageHeight - MobileHelp::kHeight) / 2);
    gameHistoryMC->setPos((kStageWidth - MobileGameHistory::kWidth) / 2,
                          (kStageHeight - MobileGameHistory::kHeight) / 2);
    if (statisticsMC != nullptr) {
        statisticsMC->setPos((kStageWidth - MobileStatistics::kWidth) / 2,
                             (kStageHeight - MobileStatistics::kHeight) / 2);
    }
    // The chips leave the right end of their row to the favourites' button, where it is made.
    const double favourites =
        Features::enabled(Feature::Favourites) ? kFavouritesButtonWidth + kFavouritesButtonMargin : 0;
    chipsMC->fitRow((kStageWidth - 2 * kGap - favourites) / kChipsScale);
    gameStatusMC->setX(kStatusShift);

    // Down the right edge: the results strip, the refresh button, and the table limits below
    // the result wheel, which shows with the status panel down.
    const QRectF strip = drawnArea(*historyMC);
    const QRectF wheel =
        gameResultMC->mapRectToItem(gameStatusMC, gameResultMC->drawnBounds()).translated(gameStatusMC->x(), 0);
    toRightEdge(*tableLimitsMC);
    toTop(*tableLimitsMC, std::max(strip.bottom(), wheel.bottom()) + kGap);
    // Its list of every bet type stays clear of the chips and task bar, which lie above it.
    tableLimitsMC->setListRoom(QRectF(0, 0, kStageWidth, kStageHeight - kTaskBarRise));
    const QRectF limits = drawnArea(*tableLimitsMC);
    toTop(*videoRefreshBtn, (strip.bottom() + limits.top() - drawnArea(*videoRefreshBtn).height()) / 2);

    // The main table, whole, between the table limits and the task bar.
    const double barTop = kStageHeight - kTaskBarRise;
    const double mainTop = std::max(kVideoHeight, limits.bottom() + kGap);
    fitTable(*betSpotsMC, betSpotsMC->drawnBounds(), QRectF(0, mainTop, kStageWidth, barTop - mainTop));
    // Its called bets' lists open above the row's left end, clear of the table limits on the right.
    if (CalledBetsBar* bar = betSpotsMC->calledBetsBar()) {
        bar->setListLeft(0);
    }

    // The zoomed table's cloth between the status panel and the betting options above the
    // task bar; its arrow stays in the corner above the cloth, beside the status panel. Its
    // logout and site buttons, which do nothing, would lie under the status panel. It lies against
    // the left edge, over the camera's board of words there, leaving the plain edge of the
    // picture on the right.
    const double clothTop = GameStatus::kPanelHeight + kGap / 2;
    const double clothBottom = zoomedOptionsDock().y() + optionsExtent().top() - kGap;
    const BetTableArt& art = betSpotsZoomInMC->art();
    fitTable(*betSpotsZoomInMC, drawnArea(art), QRectF(kGap / 2, clothTop, kStageWidth - kGap, clothBottom - clothTop),
             true);
    for (Clip* button : {betSpotsZoomInMC->logout(), betSpotsZoomInMC->trvBtn()}) {
        if (button != nullptr) {
            button->setVisible(false);
        }
    }
    // The refresh button lies wholly behind the zoomed table's cloth when that is in front.
    const QRectF cloth = betSpotsZoomInMC->transform().mapRect(drawnArea(art));
    videoRefreshBtn->setX(videoRefreshBtn->x() + cloth.right() - kGap - drawnArea(*videoRefreshBtn).right());
    setUpPages(QRectF(kGap / 2, clothTop, kStageWidth - kGap, clothBottom - clothTop));
    setUpOverview();
}

void RouletteMobileAndroid::setUpPages(const QRectF& room) {
    pages = std::make_unique<ZoomedTablePages>(*betSpotsZoomInMC, *zoomMask);
    pages->setRoom(room, betSpotsZoomInMC->transform());
    pageBtn = betSpotsZoomInMC->addChild(QStringLiteral("pageBtn"), new PageButton);
    pageBtn->setZValue(betSpotsZoomInMC->panelArrowbtn()->zValue());
    pageBtn->onTap = [this](Clip&) { pages->showPage(1 - pages->page()); };
    // The arrow's plate lets the cloth through; beside the page it lies over an opaque one.
    Clip* arrow = betSpotsZoomInMC->panelArrowbtn();
    QPainterPath plate;
    plate.addRoundedRect(arrow->boundingRect() | arrow->childrenBoundingRect(), 8, 8);
    auto* backing = new ShapeClip(plate, QBrush(QColor(0x15, 0x15, 0x15)));
    backing->setFlag(QGraphicsItem::ItemStacksBehindParent);
    backing->setMouseEnabled(false);
    arrow->addChild(QStringLiteral("backing"), backing);
    pages->onChange = [this] { placeZoomedControls(); };
    // The racetrack's panel lies over the page shown, which stays.
    betSpotsZoomInMC->onRacetrackShown = [this](bool) { placeZoomedControls(); };
    pages->showPage(0);
}

void RouletteMobileAndroid::setUpOverview() {
    // The main table places no bet here: each half of it opens the zoomed table at its page.
    for (int page = 0; page < ZoomedTablePages::kPages; ++page) {
        const QRectF half = TableGeometry::mapRect(1, QRectF(-2, page == 0 ? -1 : 6, 6, 7));
        QPainterPath outline;
        outline.addRect(half);
        auto* area = new ShapeClip(outline, QBrush(Qt::black));
        area->setOpacity(0);
        area->setButtonMode(true);
        area->setZValue(betSpotsMC->panelArrowbtn()->zValue() + 1);
        area->onTap = [this, page](Clip&) { openZoomedPage(page); };
        overview.at(static_cast<std::size_t>(page)) =
            betSpotsMC->addChild(QStringLiteral("overview%1").arg(page), area);
    }
    // The halves take the arrow's place.
    betSpotsMC->panelArrowbtn()->setVisible(false);
}

void RouletteMobileAndroid::openZoomedPage(int page) {
    pages->showPage(page);
    if (!panelShowing) {
        showBetSpotsZoomInMC();
    }
}

void RouletteMobileAndroid::zoomedTableShown() {
    placeZoomedControls();
}

void RouletteMobileAndroid::placeZoomedControls() {
    const QPointF shownAt(0, betSpotsZoomInMC->y());
    // The arrow at the right end of the betting options' row, the page button in the corner
    // right of the status panel; both kept in view beside the page.
    const QRectF options(zoomedOptionsDock() + optionsExtent().topLeft(), optionsExtent().size());
    const QRectF arrowSlot(options.right() + kGap, options.top(), kStageWidth - kGap - options.right() - kGap,
                           options.height());
    const double right = statusRight(*gameStatusMC);
    const QRectF pageSlot(right + kGap, kGap / 2, kStageWidth - kGap / 2 - right - kGap,
                          pages->pageArea(0).top() - kGap);
    pages->keepInView(placeOnStage(*betSpotsZoomInMC->panelArrowbtn(), *betSpotsZoomInMC, shownAt, arrowSlot, 2) |
                      placeOnStage(*pageBtn, *betSpotsZoomInMC, shownAt, pageSlot, 1));
    pageBtn->setVisible(pages->page() != ZoomedTablePages::kWhole);
    pageBtn->pointFrom(pages->page());
    placeRacetrackPanel(shownAt);
}

void RouletteMobileAndroid::placeRacetrackPanel(QPointF shownAt) {
    CalledBetsBar* bar = betSpotsZoomInMC->calledBetsBar();
    if (bar == nullptr || pages->page() == ZoomedTablePages::kWhole) {
        return;
    }
    // Over the page's outside bets, as wide as they are, its lists over the numbers beside it.
    const QRectF room = pages->outsideArea(pages->page());
    const QTransform& table = betSpotsZoomInMC->transform();
    const double stageScale = room.width() / CalledBetsBar::kPanelWidth;
    bar->setScale(stageScale / table.m11());
    bar->setPos(table.inverted().map(room.topLeft() - shownAt));
    bar->fitPanel(room.height() / stageScale);
}

QRectF RouletteMobileAndroid::optionsExtent() const {
    const QRectF drawn = bettingOptionsMC->drawnBounds();
    return {drawn.x() * kOptionsScale, drawn.y() * kOptionsScale, drawn.width() * kOptionsScale,
            drawn.height() * kOptionsScale};
}

QPointF RouletteMobileAndroid::zoomedOptionsDock() const {
    return {kGap - optionsExtent().left(), kStageHeight - kTaskBarRise - kGap - optionsExtent().bottom()};
}

QPointF RouletteMobileAndroid::mainOptionsDock() const {
    return {kGap - optionsExtent().left(), drawnArea(*tableLimitsMC).top() - kGap - optionsExtent().bottom()};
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
