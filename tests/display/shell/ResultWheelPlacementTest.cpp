#include "ShellFixture.h"

#include "app/RouletteMobileAndroid.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/BetSpots.h"
#include "games/CountdownTimer.h"
#include "games/GameStatus.h"
#include "tables/GameResult.h"

#include <QGraphicsScene>

namespace roulette::test {
namespace {

class AndroidWithWheel : public RouletteMobileAndroid {
public:
    using RouletteMobileAndroid::betSpotsZoomInMC;
    using RouletteMobileAndroid::gameResultMC;
    using RouletteMobileAndroid::gameStatusMC;
    using RouletteMobileAndroid::RouletteMobileAndroid;
    using RouletteMobileAndroid::stageRoot;
};

// Where the zoomed table's arrow is while the zoomed table is in front (slid in to x = 0).
QRectF zoomedArrowInFront(BetSpots& zoomed) {
    Clip* arrow = zoomed.panelArrowbtn();
    const QRectF inTable = arrow->mapRectToItem(&zoomed, arrow->boundingRect() | arrow->childrenBoundingRect());
    return zoomed.parentItem()->mapRectToScene(inTable.translated(0, zoomed.y()));
}

// The wheel, whole and at full size, on the stage, clear of the countdown, the panel and the
// message under it, of the video refresh button and of the zoomed table's arrow, while it
// stays a child of the status panel.
void expectWheelClear(GameStatus& status, GameResult& wheel, Clip& stageRoot, BetSpots& zoomed) {
    ASSERT_EQ(wheel.parentItem(), &status);
    EXPECT_FALSE(wheel.isVisible());
    status.setY(0);
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    const QRectF area = wheel.mapRectToScene(QRectF(0, 0, GameResult::kWidth, GameResult::kHeight));
    EXPECT_DOUBLE_EQ(area.width(), GameResult::kWidth);
    EXPECT_DOUBLE_EQ(area.height(), GameResult::kHeight);
    EXPECT_TRUE(stage.contains(area)) << area.x() << "," << area.y();
    const QRectF panel = status.bg()->sceneBoundingRect();
    const QRectF countdown = status.timerMC()->time()->sceneBoundingRect();
    const QRectF message = status.statusMsg()->sceneBoundingRect();
    const QRectF plate = status.messagePlate()->sceneBoundingRect();
    Clip* refresh = stageRoot.child<Clip>(QStringLiteral("videoRefreshBtn"));
    ASSERT_NE(refresh, nullptr);
    const QRectF refreshArea = refresh->mapRectToScene(refresh->boundingRect() | refresh->childrenBoundingRect());
    for (const QRectF& part : {panel, countdown, message, plate, refreshArea, zoomedArrowInFront(zoomed)}) {
        EXPECT_FALSE(area.intersects(part))
            << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
    }
}

using ResultWheelPlacement = ShellFixture;

TEST_F(ResultWheelPlacement, SitsBesideTheStatusPanelOnTheTabletStage) {
    makeShell();
    playFree();
    ASSERT_TRUE(shell->laidOut());
    expectWheelClear(*shell->gameStatusMC, *shell->gameResultMC, *shell->stageRoot, *shell->betSpotsZoomInMC);
}

TEST_F(ResultWheelPlacement, SitsUnderTheMessageOnThePhoneStage) {
    view = std::make_unique<StageView>(test.frames);
    auto android = std::make_unique<AndroidWithWheel>(platform, *view);
    android->startScreen().chooseFreePlay();
    settle();
    ASSERT_TRUE(android->laidOut());
    expectWheelClear(*android->gameStatusMC, *android->gameResultMC, *android->stageRoot, *android->betSpotsZoomInMC);
}

}  // namespace
}  // namespace roulette::test
