// Called bets placed on either view of the table: one chip per spot, cloned on the other view,
// undone as one step, and batched as the spots they are.
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotHighlights.h"
#include "tables/CalledBets.h"

#include "TableFixture.h"

#include <set>

namespace roulette::test {
namespace {

using Kind = CalledBet::Kind;

// The table with the shell's wiring between the views: chips cloned from the view that places
// them to the other one, and the main view's undo followed by the zoomed view.
class CalledBetTable : public TableFixture {
protected:
    // Both directions are connected at once, and `placing` decides which one passes chips on.
    // Without that check, a clone event raised by the receiving view would send the chip back
    // again.
    void SetUp() override {
        TableFixture::SetUp();
        // Makes the main view the source for taps that a test does before its first place().
        placing = main;
        main->addEventListener("CloneChipEvent", [this](const EventParams& event) {
            if (placing == main)
                zoom->cloneChip(event);
        });
        zoom->addEventListener("CloneChipEvent", [this](const EventParams& event) {
            if (placing == zoom)
                main->cloneChip(event);
        });
        // Undo travels one way only, from main to zoomed, so the tests call it on the main view
        // even for a bet placed on the zoomed one.
        main->addEventListener("UndoEvent", [this](const EventParams&) { zoom->undo(); });
    }

    void place(const std::vector<int>& spots, BetSpots* table) {
        // Must be set before the bet is placed, since the clone events raised by the placement
        // consult it. It stays set, so later taps use the same direction.
        placing = table;
        table->placeCalledBet(spots);
    }

    // The stake of every spot of both views: `expected` spots hold `amount`, all others nothing.
    void expectStakes(const std::vector<int>& expected, double amount) const {
        const std::set<int> staked(expected.begin(), expected.end());
        for (BetSpots* table : {main, zoom}) {
            for (int index : BetSpotCatalogue::spotIndices()) {
                const double want = staked.count(index) > 0 ? amount : 0;
                EXPECT_EQ(table->spot(index)->chipAmount(), want) << (table == main ? "main " : "zoomed ") << index;
            }
        }
    }

    // Ids instead of spot pointers, because each view has its own spot objects and both orders are
    // compared with one list.
    [[nodiscard]] std::vector<int> placedOrder(const BetSpots& table) const {
        std::vector<int> order;
        for (const BetSpot* spot : table.chipsPlacedOrder())
            order.push_back(spot->id());
        return order;
    }

    BetSpots* placing = nullptr;  // the view in front, whose chips are cloned on the other
};

struct PlacementCase {
    const char* name;
    CalledBet bet;
    std::vector<int> spots;  // in placement order
    bool zoomed;             // placed on the zoomed view
};

class CalledBetPlacement : public CalledBetTable, public testing::WithParamInterface<PlacementCase> {};

TEST_P(CalledBetPlacement, PutsOneChipOnEachSpotOfBothViewsAndOneUndoTakesThemAll) {
    const auto& c = GetParam();
    const auto spots = CalledBets::spots(c.bet);
    ASSERT_TRUE(spots.has_value());
    // Checks the list of spots before anything is placed, so a wrong list is not mistaken for a
    // fault in the placing.
    ASSERT_EQ(*spots, c.spots);
    pick(5);
    tapSpot(48);  // a single chip before the bet stays through its undo
    place(*spots, c.zoomed ? zoom : main);
    std::vector<int> withRed = c.spots;
    withRed.push_back(48);
    expectStakes(withRed, 5);
    std::vector<int> order{48};
    order.insert(order.end(), c.spots.begin(), c.spots.end());
    EXPECT_EQ(placedOrder(*main), order);
    EXPECT_EQ(placedOrder(*zoom), order);
    // The called bet plus the single chip, each of 5: for the four spots of jeuZero that is 5 x 5
    // = 25.
    EXPECT_EQ(updates().back(), 5.0 * static_cast<double>(withRed.size()));

    // The first undo takes the whole called bet off both views and leaves the 5 on spot 48, which
    // needs a step of its own.
    main->undo();
    expectStakes({48}, 5);
    EXPECT_EQ(placedOrder(*zoom), std::vector<int>{48});
    main->undo();
    expectStakes({}, 0);
}

// Straight-up spots are number + 3, so finale7 is 7, 17 and 27 at 10, 20 and 30, and finale0
// starts with zero at 2. Where a pair cannot be a split, single numbers stand in: cheval47 ends
// with 37, which is 34 alone as there is no 37 on the wheel, and cheval12 has 24 and 25 because 21
// and 22 do not touch on the layout.
INSTANTIATE_TEST_SUITE_P(
    Bets, CalledBetPlacement,
    testing::Values(PlacementCase{"jeuZero", {Kind::JeuZero}, {156, 87, 107, 29}, false},
                    PlacementCase{"jeuZeroZoomed", {Kind::JeuZero}, {156, 87, 107, 29}, true},
                    PlacementCase{"finale7", {Kind::FinaleEnPlein, 7}, {10, 20, 30}, false},
                    PlacementCase{"finale0Zoomed", {Kind::FinaleEnPlein, 0}, {2, 13, 23, 33}, true},
                    PlacementCase{"cheval47", {Kind::FinaleACheval, 4, 7}, {79, 89, 99, 37}, false},
                    PlacementCase{"cheval12Zoomed", {Kind::FinaleACheval, 1, 2}, {52, 59, 24, 25, 72}, true},
                    PlacementCase{"cheval03", {Kind::FinaleACheval, 0, 3}, {156, 85, 95, 105}, false}),
    [](const auto& item) { return std::string(item.param.name); });

TEST_F(CalledBetTable, JeuZeroWithAOneChipIsBatchedAsItsFourSpots) {
    pick(1);
    place(CalledBets::jeuZero(), main);
    // The spots come out by index, not in placement order. noOfBets counts the numbers covered:
    // three splits of two and one straight-up give 3 x 2 + 1 = 7, while the accepted count below
    // is the four spots.
    EXPECT_EQ(main->getBetsBatchString(), "&29=1&87=1&107=1&156=1&noOfBets=7");
    EXPECT_EQ(zoom->getBetsBatchString(), "&29=1&87=1&107=1&156=1&noOfBets=7");
    EXPECT_EQ(main->acceptedBetCount(), 4);
}

// Funds of 10 pay for the first two chips of 5; the other two are refused, though all four raise a
// clone event. One undo must empty the order of both views, so refused chips may leave no entry
// behind.
TEST_F(CalledBetTable, ABetPastTheFundsPlacesWhatFitsAndUndoesItAsOne) {
    open(10);
    pick(5);
    place(CalledBets::jeuZero(), main);
    expectStakes({156, 87}, 5);
    const auto refused = tips();
    EXPECT_EQ(std::count(refused.begin(), refused.end(), "INSUFFICIENT FUNDS"), 2);
    EXPECT_EQ(count("CloneChipEvent"), 4);
    main->undo();
    expectStakes({}, 0);
    EXPECT_TRUE(main->chipsPlacedOrder().empty());
    EXPECT_TRUE(zoom->chipsPlacedOrder().empty());
}

// The second bet stacks on the first, giving 2 per spot. Undo then goes back through the single
// chip on spot 4, the second bet and the first bet, with stakes falling from 2 to 1 to 0.
TEST_F(CalledBetTable, TwoBetsInARowAreTwoUndoSteps) {
    pick(1);
    place(*CalledBets::finaleEnPlein(7), main);
    place(*CalledBets::finaleEnPlein(7), main);
    expectStakes({10, 20, 30}, 2);
    tapSpot(4);
    main->undo();
    EXPECT_EQ(stake(4), 0);
    main->undo();
    expectStakes({10, 20, 30}, 1);
    main->undo();
    expectStakes({}, 0);
    EXPECT_EQ(count("UndoEvent"), 3);
}

TEST_F(CalledBetTable, NothingIsPlacedWhileBettingIsClosed) {
    // Betting is closed on each view by its own call.
    main->disableBetting();
    zoom->disableBetting();
    place(CalledBets::jeuZero(), main);
    expectStakes({}, 0);
    EXPECT_EQ(count("CloneChipEvent"), 0);
}

// A finger down and up on a racetrack area of the main view.
class NeighbourCountTest : public CalledBetTable {
protected:
    // Call it once per test: showing the racetrack is a toggle, so a second call would hide it and
    // fail the assertion. That assertion leaves only this helper, not the calling test.
    void tapArea(int area) {
        main->showHideNeighbourSpecialBets();
        ASSERT_TRUE(main->racetrack()->isVisible());
        tap(view, main->racetrack()->child<Clip>(QStringLiteral("nb%1").arg(area))->sceneBoundingRect().center());
    }
    // Racetrack areas are numbered like the straight-up spots, so the number 4 is area 4 + 3 = 7.
    static constexpr int kAreaOf4 = 7;
};

// Without a chosen count each number of the entry is its own undo step. Five chips of 1 go down,
// one undo removes the last, and both views are left with 4.
TEST_F(NeighbourCountTest, DefaultCountPlacesTheRacetrackEntryChipByChip) {
    EXPECT_EQ(main->neighbourCount(), CalledBets::kDefaultNeighbours);
    pick(1);
    placing = main;
    tapArea(kAreaOf4);
    const std::vector<int> entry = *BetSpotHighlights::find("NB7");
    EXPECT_EQ(placedOrder(*main), entry);
    expectStakes(entry, 1);
    main->undo();  // the last number of the entry only, 15
    EXPECT_EQ(stake(18), 0);
    EXPECT_EQ(main->getTotalBet(), 4);
    EXPECT_EQ(zoom->getTotalBet(), 4);
}

// Three on each side plus the number itself makes 2 x 3 + 1 = 7 chips. Unlike the default entry,
// they come off with a single undo.
TEST_F(NeighbourCountTest, ChosenCountPlacesThatManyEachSideAsOneBet) {
    ASSERT_TRUE(main->neighbourCount(3));
    pick(1);
    placing = main;
    const std::vector<int> seven = *CalledBets::neighbours(4, 3);  // 25, 2, 21, 4, 19, 15, 32
    tapArea(kAreaOf4);
    EXPECT_EQ(placedOrder(*main), seven);
    expectStakes(seven, 1);
    main->undo();
    expectStakes({}, 0);
}

TEST_F(NeighbourCountTest, TouchingAnAreaLightsTheChosenNeighbours) {
    ASSERT_TRUE(main->neighbourCount(1));
    main->showHideNeighbourSpecialBets();
    const QPointF area = main->racetrack()->child<Clip>("nb7")->sceneBoundingRect().center();
    press(view, area);
    const std::set<int> lit{24, 7, 22};  // 21, 4, 19
    // Goes over all the straights, so 2 and 15, which the default entry would light as well, must
    // stay dark here.
    for (int index : BetSpotCatalogue::STRAIGHTS) {
        EXPECT_DOUBLE_EQ(main->spot(index)->opacity(), lit.count(index) > 0 ? BetSpot::kLitOpacity : 0.0) << index;
        EXPECT_DOUBLE_EQ(main->racetrack()->child<Clip>(QStringLiteral("nb%1").arg(index))->opacity(),
                         lit.count(index) > 0 ? 1.0 : 0.0)
            << index;
    }
    release(view, area);
    press(view, QPointF(2, 2));
    for (int index : lit)
        EXPECT_DOUBLE_EQ(main->spot(index)->opacity(), 0) << index;
}

// A refused count is not clamped and changes nothing: the 9 set first is still in force after 0
// and 10.
TEST_F(NeighbourCountTest, ACountOutsideOneToNineIsRefused) {
    ASSERT_TRUE(main->neighbourCount(9));
    EXPECT_FALSE(main->neighbourCount(0));
    EXPECT_FALSE(main->neighbourCount(10));
    EXPECT_EQ(main->neighbourCount(), 9);
}

}  // namespace
}  // namespace roulette::test
