#include "ShellFixture.h"

#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"
#include "tables/BetSpotCatalogue.h"

namespace roulette::test {
namespace {

class StatusPanelPlacement : public ShellFixture {
protected:
    // The zoomed table in front with betting open, the options docked and the status panel down.
    void zoomWithStatusPanelDown() {
        makeShell();
        playFree();
        ASSERT_TRUE(shell->laidOut());
        GameState::state(GameState::BETS_OPEN);
        shell->showBetSpotsZoomInMC("start");
        test.scheduler.advance(500);  // the zoomed table has slid in and the options are docked
        ASSERT_DOUBLE_EQ(shell->betSpotsZoomInMC->x(), 0);
        ASSERT_TRUE(shell->bettingOptionsMC->isVisible());
        shell->gameStatusMC->setVisible(true);
        shell->gameStatusMC->setY(0);
    }
};

// Where a clip draws, in stage coordinates.
QRectF drawnArea(const Clip& clip, const Clip& stage) {
    return clip.mapRectToItem(&stage, clip.boundingRect() | clip.childrenBoundingRect());
}

TEST_F(StatusPanelPlacement, ClearsTheZoomedTablesButtonsAndTheDockedOptions) {
    zoomWithStatusPanelDown();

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

// The zoomed table's own "PLACE YOUR BETS" marker is read beside the status panel, not under it
// or under its countdown, and stays whole on the stage.
TEST_F(StatusPanelPlacement, ZoomedTableMarkersLieClearOfThePanel) {
    zoomWithStatusPanelDown();
    const QRectF panel = drawnArea(*shell->gameStatusMC->bg(), *shell->stageRoot);
    const QRectF stage(0, 0, 768, 1024);
    BetSpots& zoomed = *shell->betSpotsZoomInMC;
    for (Clip* marker : {zoomed.placeBetsBlink(), zoomed.gameProgressBlink()}) {
        const QRectF text = drawnArea(*marker->child<Clip>(QStringLiteral("text")), *shell->stageRoot);
        EXPECT_FALSE(text.intersects(panel)) << marker->name().toStdString();
        EXPECT_TRUE(stage.contains(text)) << marker->name().toStdString() << " at " << text.x() << "," << text.y()
                                          << " " << text.width() << "x" << text.height();
        for (Clip* control : {zoomed.panelArrowbtn(), zoomed.logout(), zoomed.trvBtn()}) {
            EXPECT_FALSE(text.intersects(drawnArea(*control, *shell->stageRoot)))
                << marker->name().toStdString() << " under " << control->name().toStdString();
        }
    }
}

// Of the zoomed table's two markers only "PLACE YOUR BETS" is ever drawn; both in one place
// read as neither.
TEST_F(StatusPanelPlacement, ZoomedTableShowsOnlyItsPlaceBetsMarker) {
    zoomWithStatusPanelDown();
    BetSpots& zoomed = *shell->betSpotsZoomInMC;
    EXPECT_TRUE(zoomed.placeBetsBlink()->isVisible());
    EXPECT_FALSE(zoomed.gameProgressBlink()->isVisible());
    shell->hideBetSpotsZoomInMC("end");
    test.scheduler.advance(500);
    shell->showBetSpotsZoomInMC();
    test.scheduler.advance(500);
    EXPECT_FALSE(zoomed.gameProgressBlink()->isVisible());
}

// The options docked at the top right cover no spot of the zoomed table, so every spot can be
// seen and touched while they are there.
TEST_F(StatusPanelPlacement, DockedOptionsCoverNoZoomedSpot) {
    zoomWithStatusPanelDown();
    const QRectF options = drawnArea(*shell->bettingOptionsMC, *shell->stageRoot);
    for (int index : BetSpotCatalogue::spotIndices()) {
        const BetSpot* spot = shell->betSpotsZoomInMC->spot(index);
        ASSERT_NE(spot, nullptr) << "spot " << index;
        EXPECT_FALSE(options.intersects(drawnArea(*spot, *shell->stageRoot))) << "spot " << index;
    }
}

}  // namespace
}  // namespace roulette::test
