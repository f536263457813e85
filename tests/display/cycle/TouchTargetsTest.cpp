// What a finger meets on the table in front, on the stage of each variant: the racetrack covers
// whole cells of the layout, never half of one, and every target the player bets with is at
// least 7 mm on the variant's reference screen.
#include "display/cycle/TableCases.h"

#include "app/StageClipMask.h"
#include "app/ZoomedTablePages.h"
#include "display/PointerRouter.h"
#include "display/ShapeClip.h"
#include "display/base/PointerEvents.h"
#include "games/BetTableArt.h"
#include "games/CalledBetsBar.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileChips.h"
#include "games/RacetrackArt.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"
#include "tables/CalledBets.h"
#include "ui/ReferenceScreen.h"

#include <cmath>
#include <string>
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
// under its ring's panel (or, on the phone, the panel of buttons that stands for it) or wholly
// clear of it.
TEST_P(TouchTargets, TheRacetrackCoversWholeCellsOfTheLayout) {
    openBetting();
    table().showHideNeighbourSpecialBets();
    ASSERT_TRUE(table().racetrackUp());
    const Clip& panel = table().racetrack()->isVisible()
                            ? *table().racetrack()->child<Clip>(QStringLiteral("bg"))
                            : *table().calledBetsBar()->child<Clip>(QStringLiteral("plate"));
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

// 7 mm in stage pixels on each variant's reference screen.
double sevenMillimetres(Variant variant) {
    return ReferenceScreen::pixels(7, variant == Variant::Android ? 480 : 768);
}

// A target and where it lies on the stage.
struct Target {
    std::string name;
    QRectF area;
};

// Every betting target of the table in front with betting open, after all transforms: the cells
// of the layout (on the phone's zoomed table page by page, each on the page that holds it; the
// phone's main table places no bet and offers its halves, which open the zoomed table), the
// arrow that swaps the tables, the phone's page button, the chips and the betting options, and,
// with the racetrack brought up by its button, the racetrack's numbers and sectors where it
// draws its ring, the phone's sector buttons where it does not, and the called bets' buttons
// (their lists opened).
class EveryBettingTarget : public TouchTargets {
protected:
    void addLayout(std::vector<Target>& targets) {
        ZoomedTablePages* pages = client->zoomedPages();
        if (pages == nullptr) {
            for (int index : cells()) {
                targets.push_back({"bs" + std::to_string(index), spotOnStage(index)});
            }
            return;
        }
        if (GetParam().table == Table::Main) {
            for (int page = 0; page < ZoomedTablePages::kPages; ++page) {
                targets.push_back({"overview" + std::to_string(page), onStage(*client->overviewPart(page))});
            }
            return;
        }
        for (int page = 0; page < ZoomedTablePages::kPages; ++page) {
            pages->showPage(page);
            for (int index : cells()) {
                if (pages->pageOf(index) == page) {
                    targets.push_back({"bs" + std::to_string(index) + " on page " + std::to_string(page),
                                       spotOnStage(index).intersected(mask().area())});
                }
            }
        }
        pages->showPage(0);
        targets.push_back({"page button", onStage(*client->pageButton())});
    }
    void addRacetrack(std::vector<Target>& targets) {
        Clip& button = *client->bettingOptions().nsMC();
        tap(*view, button.parentItem()->mapToScene(button.bounds().center()));
        test.scheduler.advance(1000);  // the zoomed table has come in where the button brings it
        ASSERT_TRUE(table().racetrackUp());
        auto& track = dynamic_cast<RacetrackArt&>(*table().racetrack());
        for (int k = 0; k < BetSpotHighlights::kRacetrackAreas && track.isVisible(); ++k) {
            if (!track.areaPath(k).isEmpty()) {
                targets.push_back(
                    {"nb" + std::to_string(k), track.mapRectToItem(stage, track.areaPath(k).boundingRect())});
            }
        }
        CalledBetsBar& bar = *table().calledBetsBar();
        std::vector<QString> buttons = {"jeuZero", "finales", "cheval", "less", "more"};
        if (!track.isVisible()) {
            buttons.insert(buttons.end(), {"nb0", "nb1", "nb3"});
        }
        for (int digit = 0; digit <= 9; ++digit) {
            buttons.push_back(QStringLiteral("finale%1").arg(digit));
        }
        for (const auto& [first, second] : CalledBets::kChevalPairs) {
            buttons.push_back(QStringLiteral("cheval%1%2").arg(first).arg(second));
        }
        for (const QString& name : buttons) {
            const Clip* found = bar.button(name);
            ASSERT_NE(found, nullptr) << name.toStdString();
            targets.push_back({name.toStdString(), onStage(*found)});
        }
    }
    [[nodiscard]] const StageClipMask& mask() const { return *stage->child<StageClipMask>(QStringLiteral("zoomMask")); }
};

TEST_P(EveryBettingTarget, IsAtLeastSevenMillimetresOnTheReferenceScreen) {
    openBetting();
    std::vector<Target> targets;
    addLayout(targets);
    if (table().panelArrowbtn()->isVisible()) {
        targets.push_back({"arrow", onStage(*table().panelArrowbtn())});
    }
    for (std::size_t n = 1; n <= client->chips().chipsArray().size(); ++n) {
        targets.push_back({"chip" + std::to_string(n), onStage(*client->chips().chip(static_cast<int>(n)))});
    }
    MobileBettingOptions& options = client->bettingOptions();
    for (Clip* button : {options.repeatMC(), options.doubleBetMC(), options.undoMC(), options.nsMC()}) {
        if (button->isVisible()) {
            targets.push_back({button->name().toStdString(), onStage(*button)});
        }
    }
    ASSERT_NO_FATAL_FAILURE(addRacetrack(targets));

    const double least = sevenMillimetres(GetParam().variant);
    for (const Target& target : targets) {
        EXPECT_GE(std::min(target.area.width(), target.area.height()), least)
            << target.name << " is " << target.area.width() << " x " << target.area.height() << " at "
            << target.area.x() << "," << target.area.y();
    }
}

// On the phone every cell of the layout lies whole on a page of the zoomed table and shows
// there, but the second even-money spots on its right edge, whose twins on the left edge the
// pages hold; a finger on the main table meets no spot, only the half that opens its page.
class PhoneBettingView : public TouchTargets {};

TEST_P(PhoneBettingView, OffersEveryBetOnAPageOfTheZoomedTableAndNoneOnTheMainTable) {
    openBetting();
    ZoomedTablePages* pages = client->zoomedPages();
    ASSERT_NE(pages, nullptr);
    const QGraphicsScene& scene = *stage->scene();
    if (GetParam().table == Table::Zoomed) {
        for (int index : BetSpotCatalogue::spotIndices()) {
            const int page = pages->pageOf(index);
            if (index >= 160 && index <= 165) {
                EXPECT_EQ(page, ZoomedTablePages::kWhole) << "bs" << index;
                continue;
            }
            ASSERT_NE(page, ZoomedTablePages::kWhole) << "bs" << index;
            pages->showPage(page);
            const QRectF spot = spotOnStage(index);
            EXPECT_TRUE(pages->pageArea(page).adjusted(-1, -1, 1, 1).contains(spot)) << "bs" << index;
            EXPECT_EQ(PointerRouter::hitTest(scene, spot.center()).target, table().spot(index)) << "bs" << index;
        }
        return;
    }
    for (int index : BetSpotCatalogue::spotIndices()) {
        const Clip* reached = PointerRouter::hitTest(scene, spotOnStage(index).center()).target;
        ASSERT_NE(reached, nullptr) << "bs" << index;
        EXPECT_TRUE(reached->name().startsWith(QStringLiteral("overview")))
            << "bs" << index << " meets " << reached->name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TouchTargets, kEveryTable, caseName);
INSTANTIATE_TEST_SUITE_P(Tables, EveryBettingTarget, kEveryTable, caseName);
INSTANTIATE_TEST_SUITE_P(Tables, PhoneBettingView,
                         testing::Values(Case{Variant::Android, Table::Main}, Case{Variant::Android, Table::Zoomed}),
                         caseName);

}  // namespace
}  // namespace roulette::test
