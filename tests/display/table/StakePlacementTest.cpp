#include "games/StakePlacement.h"
#include "tables/BetSpotCatalogue.h"
#include "ui/ToolTip.h"

#include "TableFixture.h"

#include <functional>

namespace roulette::test {
namespace {

constexpr int kSeventeen = 20;
constexpr int kRed = BetSpotCatalogue::RED;
constexpr int kBlack = BetSpotCatalogue::BLACK;
constexpr int kSecondBlack = BetSpotCatalogue::kSecondBlack;

// The table in front is the main view; its taps are cloned on the zoomed view, as the shell
// connects them while the zoomed view is hidden.
class StakePlacementTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        main->addEventListener(events::kCloneChipEvent, [this](const EventParams& event) { zoom->cloneChip(event); });
        // The shell greys the chips above what is left after every change of the total.
        main->addEventListener(events::kUpdateBet, [this](const EventParams& event) {
            chips->updateChips(Utils::toNumber(Balance::getInstance().getProperty("balance")) - event.argAs<double>());
        });
    }

    [[nodiscard]] std::vector<FavouriteStake> stakesOnZoomedView() const { return StakePlacement::stakesOn(*zoom); }

public:
    // The settings a case starts from.
    void lowRisk() {
        auto withLowRisk = limits;
        withLowRisk["low_risk"] = "1";
        setTableConfigDocument(withLowRisk);
    }
    void tableMaximum(double amount) {
        main->setupBettingLimits(1, amount);
        zoom->setupBettingLimits(1, amount);
    }
    void spotMaximum(const char* key, const char* amount) {
        auto changed = limits;
        changed[key] = amount;
        setTableConfigDocument(changed);
        main->setupBettingLimits(1, tableMax);
        zoom->setupBettingLimits(1, tableMax);
    }
    void funds(double amount) { open(amount); }
};

struct PlacementCase {
    const char* label;
    std::function<void(StakePlacementTest&)> setUp;
    std::vector<FavouriteStake> favourite;
    std::vector<FavouriteStake> placed;
    std::vector<StakeShortfall> shortfalls;
};

class PlacementChecks : public StakePlacementTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementChecks, EachChipPassesTheChecksOfATap) {
    GetParam().setUp(*this);
    const auto shortfalls = StakePlacement::place(*main, GetParam().favourite);
    EXPECT_EQ(StakePlacement::stakesOn(*main), GetParam().placed);
    EXPECT_EQ(shortfalls, GetParam().shortfalls);
    // The clone of every tap keeps the other view equal.
    EXPECT_EQ(stakesOnZoomedView(), GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementChecks,
                         testing::Values(
                             // 25 and 5 fit in 30; the second 5 of the 10 on red does not.
                             PlacementCase{"OverTheBalance",
                                           [](StakePlacementTest& table) { table.funds(30); },
                                           {{kSeventeen, 25}, {kRed, 10}, {kBlack, 1}},
                                           {{kSeventeen, 25}, {kRed, 5}},
                                           {{kRed, 5, "INSUFFICIENT FUNDS"}, {kBlack, 1, "INSUFFICIENT FUNDS"}}},
                             PlacementCase{"LowRiskPairs",
                                           [](StakePlacementTest& table) { table.lowRisk(); },
                                           {{kRed, 5}, {kBlack, 5}, {kSecondBlack, 5}},
                                           {{kRed, 5}, {kSecondBlack, 5}},
                                           {{kBlack, 5, "BET RESTRICTIONS APPLY"}}},
                             // 50 and then 50 of the 60 on red reach the table maximum of 100.
                             PlacementCase{"TableMaximum",
                                           [](StakePlacementTest& table) { table.tableMaximum(100); },
                                           {{kSeventeen, 50}, {kRed, 60}},
                                           {{kSeventeen, 50}, {kRed, 50}},
                                           {{kRed, 10, "MAXIMUM TABLE BET IS 100"}}},
                             PlacementCase{
                                 "SpotMaximum",
                                 [](StakePlacementTest& table) { table.spotMaximum("straight_bet_max", "30"); },
                                 {{kSeventeen, 31}, {kRed, 5}},
                                 {{kSeventeen, 30}, {kRed, 5}},
                                 {{kSeventeen, 1, "MAXIMUM BET IS 30"}}},
                             // No chip of 0.5 on this selector.
                             PlacementCase{"NoChipForTheAmount",
                                           [](StakePlacementTest&) {},
                                           {{kRed, 5.5}},
                                           {{kRed, 5}},
                                           {{kRed, 0.5, "NO CHIP MAKES THIS AMOUNT"}}}),
                         [](const auto& item) { return std::string(item.param.label); });

TEST_F(StakePlacementTest, PlacedFavouritesAreBatchedLikeTheSameStakesTappedByHand) {
    pick(25);
    tapSpot(kSeventeen);
    pick(5);
    tapSpot(kRed);
    tapSpot(kRed);
    pick(1);
    tapSpot(kSeventeen);
    const auto tapped = StakePlacement::stakesOn(*main);
    EXPECT_EQ(tapped, (std::vector<FavouriteStake>{{kSeventeen, 26}, {kRed, 10}}));
    const std::string byHand = main->getBetsBatchString();
    const std::string zoomedByHand = zoom->getBetsBatchString();

    open(1000);
    pick(100);
    // Clearing the table leaves the placement order as it was.
    const std::size_t entries = main->chipsPlacedOrder().size();
    EXPECT_TRUE(StakePlacement::place(*main, tapped).empty());
    EXPECT_EQ(main->getBetsBatchString(), byHand);
    EXPECT_EQ(zoom->getBetsBatchString(), zoomedByHand);
    EXPECT_EQ(byHand, "&20=26&48=10&noOfBets=19");
    // One entry per chip, as taps leave them: 25 and 1 on 17, 5 and 5 on red.
    EXPECT_EQ(main->chipsPlacedOrder().size(), entries + 4);
    EXPECT_EQ(updates().back(), 36);
    // The player's own chip is selected again.
    EXPECT_EQ(chips->selectedChip(), 100);
    EXPECT_EQ(chips->selectedChipIndex(), 3);
}

TEST_F(StakePlacementTest, TheChipPlacedIsTheOneClonedEvenWhenTheSelectorGreysIt) {
    // After 25 of 30 only 5 is left: the selector greys 25, which must not turn the clone of
    // that same tap into a 5.
    open(30);
    pick(25);
    EXPECT_TRUE(StakePlacement::place(*main, {{kSeventeen, 25}}).empty());
    EXPECT_EQ(zoom->spot(kSeventeen)->chipAmount(), 25);
}

// The same for a tap by hand: the other view takes the chip the tap placed.
TEST_F(StakePlacementTest, ATapsCopyIsItsChipEvenWhenTheSelectorStepsDown) {
    open(30);
    pick(25);
    main->spot(kSeventeen)->placeChip();
    EXPECT_EQ(stake(kSeventeen), 25);
    EXPECT_EQ(zoom->spot(kSeventeen)->chipAmount(), 25);
}

TEST_F(StakePlacementTest, NothingIsPlacedWhileBettingIsClosed) {
    main->disableBetting();
    const auto shortfalls = StakePlacement::place(*main, {{kRed, 5}});
    EXPECT_EQ(shortfalls, (std::vector<StakeShortfall>{{kRed, 5, "FAVOURITES ARE PLACED WHILE BETS ARE OPEN"}}));
    EXPECT_EQ(stake(kRed), 0);
}

TEST_F(StakePlacementTest, TheSummaryNamesEachShortfallAndCountsThoseBeyondFiveLines) {
    EXPECT_EQ(StakePlacement::summary("Reds", {}), "");
    EXPECT_EQ(StakePlacement::summary("Reds", {{kRed, 5, "INSUFFICIENT FUNDS"}, {92, 2.5, "MAXIMUM BET IS 2"}}),
              "NOT PLACED FROM Reds:\n5 ON RED: INSUFFICIENT FUNDS\n2.5 ON SPLIT 17/20: MAXIMUM BET IS 2");
    const std::vector<StakeShortfall> seven(7, StakeShortfall{kSeventeen, 1, "INSUFFICIENT FUNDS"});
    const std::string text = StakePlacement::summary("x", seven);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    EXPECT_TRUE(text.ends_with("\nAND 2 MORE")) << text;
}

}  // namespace
}  // namespace roulette::test
