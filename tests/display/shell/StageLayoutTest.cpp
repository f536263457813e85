// The laid out screen of each variant, on the offscreen stage: the number spots of the betting
// table the player bets on are large enough to touch, the middle of each is the spot itself
// with the status panel down (so a tap there, the bot's too, lands on it), and long readouts
// still fit their task bar panels (the titles, language texts, are checked end to end).
#include "ShellFixture.h"

#include "app/RouletteMobileAndroid.h"
#include "app/ZoomedTablePages.h"
#include "display/PointerRouter.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/GameStatus.h"
#include "games/MobileChips.h"
#include "games/MobileTaskBar.h"
#include "tables/GameResult.h"
#include "tables/History.h"
#include "tables/TableLimits.h"

#include "display/StageTestSupport.h"

#include <QGraphicsScene>

#include <algorithm>
#include <initializer_list>

namespace roulette::test {
namespace {

// The smallest side a number spot may have, in stage units: about 7 mm, what a fingertip hits
// without catching a neighbour, on the reference screen of each variant: a phone 65 mm wide
// showing the 480-unit stage (7.4 units to the millimetre), a tablet 150 mm wide showing the
// 768-unit stage (5.1 units to the millimetre).
constexpr double kTouchTargetMm = 7;
constexpr double touchTarget(double stageWidth, double screenWidthMm) {
    return kTouchTargetMm * stageWidth / screenWidthMm;
}
constexpr double kPhoneTouchTarget = touchTarget(480, 65);    // 51.7
constexpr double kTabletTouchTarget = touchTarget(768, 150);  // 35.8

template <class Shell>
using Exposed = ExposedShell<Shell>;

enum class Table { Main, Zoomed };

struct Case {
    const char* variant;
    Table table;
    double touchTarget;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.variant << (c.table == Table::Main ? " main" : " zoomed");
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.variant) + (info.param.table == Table::Main ? "Main" : "Zoomed");
}

class StageLayout : public ShellFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        view = std::make_unique<StageView>(test.frames);
        if (std::string(GetParam().variant) == "android") {
            client = reach(std::make_unique<Exposed<RouletteMobileAndroid>>(platform, *view));
        } else {
            client = reach(std::make_unique<Exposed<RouletteMobile>>(platform, *view));
        }
        client->startScreen().chooseFreePlay();
        settle();
        ASSERT_TRUE(client->laidOut());
    }
    void TearDown() override { client.reset(); }

    // The table of the case in front, slid in and at rest.
    BetSpots& tableInFront() {
        if (GetParam().table == Table::Zoomed) {
            client->showBetSpotsZoomInMC();
        }
        settle();
        return GetParam().table == Table::Zoomed ? *parts.zoomed : *parts.main;
    }

    // Where the zoomed table shows in pages, turns it to the page that holds the spot.
    void showPageOf(int index) {
        if (ZoomedTablePages* pages = client->zoomedPages(); pages != nullptr && GetParam().table == Table::Zoomed) {
            pages->showPage(pages->pageOf(index));
        }
    }

    template <class Shell>
    std::unique_ptr<RouletteMobile> reach(std::unique_ptr<Exposed<Shell>> shown) {
        parts = {shown->betSpotsMC,   shown->betSpotsZoomInMC, shown->gameStatusMC,
                 shown->gameResultMC, shown->taskBarMC,        shown->chipsMC,
                 shown->historyMC,    shown->tableLimitsMC,    shown->videoRefreshBtn};
        return shown;
    }

    struct Parts {
        BetSpots* main = nullptr;
        BetSpots* zoomed = nullptr;
        GameStatus* status = nullptr;
        GameResult* wheel = nullptr;
        MobileTaskBar* taskBar = nullptr;
        MobileChips* chips = nullptr;
        History* history = nullptr;
        TableLimits* limits = nullptr;
        Clip* refresh = nullptr;
    } parts;
    std::unique_ptr<RouletteMobile> client;
};

// The spots of the numbers 0 to 36.
std::vector<int> numberSpots() {
    std::vector<int> indices{2};
    for (int n = 1; n <= 36; ++n) {
        indices.push_back(n + 3);
    }
    return indices;
}

QRectF onStage(const BetSpot& spot) {
    return spot.mapRectToScene(spot.boundingRect() | spot.childrenBoundingRect());
}

using NumberSpotSize = StageLayout;

TEST_P(NumberSpotSize, EveryNumberSpotIsAsLargeAsAFingertipNeeds) {
    BetSpots& table = tableInFront();
    double smallest = 1e9;
    for (int index : numberSpots()) {
        const BetSpot* spot = table.spot(index);
        ASSERT_NE(spot, nullptr) << index;
        showPageOf(index);
        const QRectF area = onStage(*spot);
        smallest = std::min({smallest, area.width(), area.height()});
        EXPECT_TRUE(QRectF(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT).contains(area)) << index;
    }
    RecordProperty("smallest_side", std::to_string(smallest));
    EXPECT_GE(smallest, GetParam().touchTarget);
}

TEST_P(StageLayout, TheMiddleOfEveryNumberSpotIsTheSpotEvenWithTheStatusPanelDown) {
    BetSpots& table = tableInFront();
    parts.main->enableBetting();  // the zoomed table follows
    parts.status->setVisible(true);
    parts.status->setY(0);
    for (int index : numberSpots()) {
        BetSpot* spot = table.spot(index);
        ASSERT_NE(spot, nullptr) << index;
        showPageOf(index);
        const PointerRouter::Hit hit = PointerRouter::hitTest(view->stage(), onStage(*spot).center());
        ASSERT_NE(hit.target, nullptr) << index;
        EXPECT_TRUE(hit.target == spot || spot->isAncestorOf(hit.target))
            << "spot " << index << " lies under " << Clip::nameOf(*hit.target).toStdString();
    }
}

using MainView = StageLayout;

// The result wheel shows inside the status panel, down over the main view, at each result.
TEST_P(MainView, TheResultWheelWithTheStatusPanelDownCoversNoOtherPanel) {
    (void)tableInFront();
    parts.status->setVisible(true);
    parts.status->setY(0);
    parts.wheel->setVisible(true);
    const QRectF wheel = parts.wheel->mapRectToScene(parts.wheel->drawnBounds());
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    EXPECT_TRUE(stage.contains(wheel));
    for (const Clip* other : std::initializer_list<const Clip*>{parts.main, parts.history, parts.limits, parts.refresh,
                                                                parts.chips, parts.taskBar}) {
        const QRectF area = other->mapRectToScene(other->drawnBounds());
        EXPECT_FALSE(wheel.intersects(area)) << other->name().toStdString();
    }
}

TEST_P(StageLayout, LongReadoutsStayInsideTheirPanels) {
    setBalanceDocument({{"balance", "1234567.89"}});
    parts.taskBar->updateBalance();
    parts.taskBar->updateBet(12345.5);
    parts.taskBar->GameID("2147483647");
    std::map<std::string, QRectF> areas;
    for (const PanelArea& area : client->panelAreas()) {
        areas[area.name] = QRectF(area.x, area.y, area.width, area.height);
    }
    for (const char* readout : {"balanceMC", "betMC", "gameidMC"}) {
        const std::string name = std::string("taskBarMC.") + readout;
        EXPECT_TRUE(areas.at(name).contains(areas.at(name + ".value"))) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, StageLayout,
                         testing::Values(Case{"tablet", Table::Main, kTabletTouchTarget},
                                         Case{"tablet", Table::Zoomed, kTabletTouchTarget},
                                         Case{"android", Table::Zoomed, kPhoneTouchTarget}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(Variants, MainView,
                         testing::Values(Case{"tablet", Table::Main, kTabletTouchTarget},
                                         Case{"android", Table::Main, kPhoneTouchTarget}),
                         caseName);

// On the phone the main table is an overview that places no bet (PhoneBettingView) and the
// zoomed table is the one to bet on, each number on the page that holds it.
INSTANTIATE_TEST_SUITE_P(Variants, NumberSpotSize,
                         testing::Values(Case{"tablet", Table::Main, kTabletTouchTarget},
                                         Case{"tablet", Table::Zoomed, kTabletTouchTarget},
                                         Case{"android", Table::Zoomed, kPhoneTouchTarget}),
                         caseName);

}  // namespace
}  // namespace roulette::test
