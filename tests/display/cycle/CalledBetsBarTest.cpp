// The called bets' buttons beside the racetrack, touched through the window on both tables of
// both variants: each bet places its spots on both views, the neighbour count is the same on
// both and stays within 1 to 9, nothing is placed while betting is closed, and no button lies
// on a spot or a racetrack area.
#include "display/cycle/CycleFixture.h"
#include "display/cycle/TableCases.h"

#include "app/RouletteMobileAndroid.h"
#include "display/TextField.h"
#include "display/base/PointerEvents.h"
#include "games/BetSpot.h"
#include "games/CalledBetsBar.h"
#include "games/MobileBettingOptions.h"
#include "games/RacetrackArt.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"
#include "tables/CalledBets.h"

#include <QGraphicsScene>

#include <map>
#include <memory>
#include <stdexcept>

namespace roulette::test {
namespace {

Stakes oneChipOn(const std::vector<int>& spots) {
    Stakes stakes;
    for (int index : spots) {
        stakes[index] += 1;
    }
    return stakes;
}

// A button of the bar, the list to open first (or none) and the spots its bet covers.
struct BetButton {
    const char* open;
    const char* name;
    std::vector<int> spots;
};

std::vector<BetButton> betButtons() {
    return {{"", "jeuZero", CalledBets::jeuZero()},
            {"finales", "finale0", *CalledBets::finaleEnPlein(0)},
            {"finales", "finale7", *CalledBets::finaleEnPlein(7)},
            {"cheval", "cheval03", *CalledBets::finaleACheval(0, 3)},
            {"cheval", "cheval47", *CalledBets::finaleACheval(4, 7)},
            {"cheval", "cheval89", *CalledBets::finaleACheval(8, 9)}};
}

// The shell with the case's table in front and its racetrack shown.
class CalledBetsBarTouch : public VariantShell {
protected:
    void openWithRacetrack() {
        openGame(1, 40);
        if (GetParam().table == Table::Main) {
            client->hideBetSpotsZoomInMC();
            test.scheduler.advance(1000);
        }
        ASSERT_NO_FATAL_FAILURE(pick(client->chips(), 1));
        // As the betting options' racetrack button does.
        mainTable().showHideNeighbourSpecialBets();
        zoomedTable().showHideNeighbourSpecialBets();
        ASSERT_TRUE(table().racetrackUp());
        ASSERT_NE(table().calledBetsBar(), nullptr);
        ASSERT_TRUE(table().calledBetsBar()->isVisible());
    }
    [[nodiscard]] BetSpots& table() const { return client->tableInFront(); }
    // A table of the window by its name: "betSpotsMC" (main) or "betSpotsZoomInMC".
    [[nodiscard]] BetSpots& named(const std::string& name) const {
        for (QGraphicsItem* item : view->scene()->items()) {
            if (auto* found = dynamic_cast<BetSpots*>(item); found != nullptr && found->betname() == name) {
                return *found;
            }
        }
        throw std::runtime_error("no table " + name);
    }
    [[nodiscard]] BetSpots& mainTable() const { return named("betSpotsMC"); }
    [[nodiscard]] BetSpots& zoomedTable() const { return named("betSpotsZoomInMC"); }
    [[nodiscard]] BetSpots& other() const { return &table() == &mainTable() ? zoomedTable() : mainTable(); }
    [[nodiscard]] CalledBetsBar& bar() const { return *table().calledBetsBar(); }
    void touch(const char* name) {
        Clip* button = bar().button(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        tap(*view, button->parentItem()->mapToScene(button->bounds().center()));
        settle();
    }
    void openList(const char* name) {
        const bool open = std::string(name) == "finales" ? bar().finalesOpen() : bar().chevalOpen();
        if (*name != '\0' && !open) {
            touch(name);
        }
    }
    [[nodiscard]] QRectF stage() const {
        return GetParam().variant == Variant::Android ? QRectF(0, 0, 480, 800) : QRectF(0, 0, 768, 1024);
    }
};

TEST_P(CalledBetsBarTouch, EveryBetButtonPlacesItsSpotsOnBothViewsAndOneUndoTakesThem) {
    ASSERT_NO_FATAL_FAILURE(openWithRacetrack());
    for (const BetButton& button : betButtons()) {
        ASSERT_NO_FATAL_FAILURE(openList(button.open));
        ASSERT_NO_FATAL_FAILURE(touch(button.name));
        EXPECT_EQ(stakesOn(table()), oneChipOn(button.spots)) << button.name;
        EXPECT_EQ(stakesOn(other()), oneChipOn(button.spots)) << button.name << " on the other view";
        client->bettingOptions().undoMC()->onTap(*client->bettingOptions().undoMC());
        settle();
        EXPECT_TRUE(stakesOn(table()).empty()) << button.name << " after undo";
        EXPECT_TRUE(stakesOn(other()).empty()) << button.name << " after undo, on the other view";
    }
}

TEST_P(CalledBetsBarTouch, TheCountIsSetOnBothViewsAndStaysWithinOneToNine) {
    ASSERT_NO_FATAL_FAILURE(openWithRacetrack());
    for (int k = 0; k < 3; ++k) {
        ASSERT_NO_FATAL_FAILURE(touch("less"));
    }
    EXPECT_EQ(mainTable().neighbourCount(), CalledBets::kMinNeighbours);
    EXPECT_EQ(zoomedTable().neighbourCount(), CalledBets::kMinNeighbours);
    EXPECT_EQ(bar().shownCount(), CalledBets::kMinNeighbours);
    for (int k = 0; k < 10; ++k) {
        ASSERT_NO_FATAL_FAILURE(touch("more"));
    }
    EXPECT_EQ(mainTable().neighbourCount(), CalledBets::kMaxNeighbours);
    EXPECT_EQ(zoomedTable().neighbourCount(), CalledBets::kMaxNeighbours);
    EXPECT_EQ(other().calledBetsBar()->shownCount(), CalledBets::kMaxNeighbours);
    // One step down from the top leaves 8 on both views.
    ASSERT_NO_FATAL_FAILURE(touch("less"));
    EXPECT_EQ(zoomedTable().neighbourCount(), CalledBets::kMaxNeighbours - 1);
    EXPECT_EQ(mainTable().neighbourCount(), CalledBets::kMaxNeighbours - 1);
}

// The count says what it counts, whole inside its field and clear of its − and + buttons.
TEST_P(CalledBetsBarTouch, TheCountSaysWhatItCountsInsideItsField) {
    ASSERT_NO_FATAL_FAILURE(openWithRacetrack());
    ASSERT_NO_FATAL_FAILURE(touch("more"));
    const auto* label = bar().child<TextField>(QStringLiteral("count"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "NEIGHBOURS\n3 EACH SIDE");
    const QRectF lines = label->linesRect();
    EXPECT_GE(lines.left(), 0);
    EXPECT_LE(lines.right(), label->fieldWidth());
    const QRectF drawn = label->mapRectToScene(lines);
    for (const char* step : {"less", "more"}) {
        const Clip* button = bar().button(QString::fromLatin1(step));
        EXPECT_FALSE(drawn.intersects(button->mapRectToScene(button->bounds()))) << step;
    }
}

// Closing the betting puts the racetrack and the buttons away; a finger where they were
// places nothing.
TEST_P(CalledBetsBarTouch, NothingIsPlacedWhileBettingIsClosed) {
    ASSERT_NO_FATAL_FAILURE(openWithRacetrack());
    ASSERT_NO_FATAL_FAILURE(openList("finales"));
    std::vector<QPointF> places;
    for (const char* name : {"jeuZero", "finale5"}) {
        const Clip* button = bar().button(QString::fromLatin1(name));
        places.push_back(button->parentItem()->mapToScene(button->bounds().center()));
    }
    table().disableBetting();
    settle();
    EXPECT_FALSE(bar().isVisible());
    for (const QPointF& at : places) {
        tap(*view, at);
        settle();
    }
    EXPECT_TRUE(stakesOn(table()).empty());
    EXPECT_TRUE(stakesOn(other()).empty());
}

// Every button, with either list open, lies on the stage, clear of every spot and every
// racetrack area of the table in front, and is big enough to touch. The phone's panel, which
// stands for the racetrack, lies over the outside bets and its lists over the numbers on purpose.
TEST_P(CalledBetsBarTouch, NoButtonLiesOnASpotOrTheRacetrack) {
    ASSERT_NO_FATAL_FAILURE(openWithRacetrack());
    const double least = GetParam().variant == Variant::Android ? 28 : 36;
    auto& track = dynamic_cast<RacetrackArt&>(*table().racetrack());
    std::vector<QString> names = {"jeuZero", "finales", "cheval", "less", "more"};
    for (int digit = 0; digit <= 9; ++digit) {
        names.push_back(QStringLiteral("finale%1").arg(digit));
    }
    for (const auto& [first, second] : CalledBets::kChevalPairs) {
        names.push_back(QStringLiteral("cheval%1%2").arg(first).arg(second));
    }
    for (const char* list : {"finales", "cheval"}) {
        ASSERT_NO_FATAL_FAILURE(openList(list));
        for (const QString& name : names) {
            Clip* button = bar().button(name);
            ASSERT_NE(button, nullptr) << name.toStdString();
            if (!button->isVisible()) {
                continue;
            }
            const QPainterPath shape = button->mapToScene(button->shape());
            const QRectF box = shape.boundingRect();
            EXPECT_TRUE(stage().contains(box)) << name.toStdString() << " leaves the stage";
            EXPECT_GE(box.height(), least) << name.toStdString();
            EXPECT_GE(box.width(), least) << name.toStdString();
            if (bar().button(QStringLiteral("nb0")) != nullptr) {
                continue;
            }
            for (int index : BetSpotCatalogue::spotIndices()) {
                const BetSpot* spot = table().spot(index);
                ASSERT_NE(spot, nullptr);
                EXPECT_FALSE(shape.intersects(spot->mapToScene(spot->shape())))
                    << name.toStdString() << " on bs" << index;
            }
            for (int k = 0; k < BetSpotHighlights::kRacetrackAreas; ++k) {
                EXPECT_FALSE(shape.intersects(track.mapToScene(track.areaPath(k))))
                    << name.toStdString() << " on nb" << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, CalledBetsBarTouch, kEveryTable, caseName);

}  // namespace
}  // namespace roulette::test
