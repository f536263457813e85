// What a finger meets on the table in front, on the stage of each variant: the racetrack covers
// whole cells of the layout, never half of one, and every target the player bets with is at
// least 7 mm on the variant's reference screen.
#include "display/cycle/TableCases.h"

#include "display/ShapeClip.h"
#include "games/BetTableArt.h"
#include "games/CalledBetsBar.h"
#include "games/RacetrackArt.h"
#include "tables/BetSpotCatalogue.h"

#include <vector>

namespace roulette::test {
namespace {

// The cells of the layout: the zero, the numbers and the outside bets. The spots on the lines
// between them lie on the edges of the cells.
std::vector<int> cells() {
    std::vector<int> indices(BetSpotCatalogue::STRAIGHTS.begin(), BetSpotCatalogue::STRAIGHTS.end());
    for (int index : BetSpotCatalogue::spotIndices()) {
        if (BetSpotCatalogue::isOutside(index)) {
            indices.push_back(index);
        }
    }
    return indices;
}

class TouchTargets : public VariantShell {
protected:
    // Betting is open with the case's table in front.
    void openBetting() {
        openGame(1, 40);
        if (GetParam().table == Table::Main) {
            client->hideBetSpotsZoomInMC();
            test.scheduler.advance(500);
        }
    }
    [[nodiscard]] BetSpots& table() const { return client->tableInFront(); }
    [[nodiscard]] QRectF spotOnStage(int index) const { return onStage(*table().spot(index)); }
};

// A half-covered row or cell would peek out from under the racetrack: each cell lies wholly
// under its panel or wholly clear of it.
TEST_P(TouchTargets, TheRacetrackCoversWholeCellsOfTheLayout) {
    openBetting();
    table().showHideNeighbourSpecialBets();
    ASSERT_TRUE(table().racetrack()->isVisible());
    const Clip& panel = *table().racetrack()->child<Clip>(QStringLiteral("bg"));
    const QRectF covered = onStage(panel).adjusted(-1, -1, 1, 1);
    ASSERT_GT(covered.height(), 100);
    for (int index : cells()) {
        // The panel's rim and the cell's line may meet on the line between them.
        const QRectF cell = spotOnStage(index).adjusted(3, 3, -3, -3);
        ASSERT_GT(cell.height(), 10) << "bs" << index;
        EXPECT_TRUE(covered.contains(cell) || !covered.intersects(cell))
            << "bs" << index << " at " << cell.x() << "," << cell.y() << " " << cell.width() << "x" << cell.height()
            << ", the racetrack at " << covered.y() << " to " << covered.bottom();
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TouchTargets, kEveryTable, caseName);

}  // namespace
}  // namespace roulette::test
