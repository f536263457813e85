#include "ShellFixture.h"

#include "games/BetSpots.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"

namespace roulette::test {
namespace {

using StatusPanelPlacement = ShellFixture;

// Where a clip draws, in stage coordinates.
QRectF drawnArea(const Clip& clip, const Clip& stage) {
    return clip.mapRectToItem(&stage, clip.boundingRect() | clip.childrenBoundingRect());
}

TEST_F(StatusPanelPlacement, ClearsTheZoomedTablesButtonsAndTheDockedOptions) {
    makeShell();
    playFree();
    ASSERT_TRUE(shell->laidOut());
    GameState::state(GameState::BETS_OPEN);
    shell->showBetSpotsZoomInMC("start");
    test.scheduler.advance(500);  // the zoomed table has slid in and the options are docked
    EXPECT_DOUBLE_EQ(shell->betSpotsZoomInMC->x(), 0);
    ASSERT_TRUE(shell->bettingOptionsMC->isVisible());
    shell->gameStatusMC->setVisible(true);
    shell->gameStatusMC->setY(0);

    const QRectF panel = drawnArea(*shell->gameStatusMC->bg(), *shell->stageRoot);
    EXPECT_GE(panel.left(), 0);
    EXPECT_LE(panel.right(), 768);
    BetSpots& zoomed = *shell->betSpotsZoomInMC;
    for (Clip* control :
         {zoomed.panelArrowbtn(), zoomed.logout(), zoomed.trvBtn(), static_cast<Clip*>(shell->bettingOptionsMC)}) {
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(panel.intersects(drawnArea(*control, *shell->stageRoot))) << control->name().toStdString();
    }
}

}  // namespace
}  // namespace roulette::test
