/*
 * Covers what a table view takes from its documents: the spot data supplies id, winners, payout
 * and chip holder, the table configuration supplies each spot's limits. The fixture has already
 * loaded both, so a case that needs other limits sets the configuration document first and then
 * calls setupBettingLimits, in that order, before it looks at a spot.
 */
#include "TableFixture.h"

#include <string>

namespace roulette::test {
namespace {

using TableDataTest = TableFixture;

TEST_F(TableDataTest, SpotsTakeTheDocumentsDataWhenTheSessionIsOnline) {
    const BetSpot& corner = *main->spot(109);
    EXPECT_EQ(corner.id(), 109);
    EXPECT_EQ(corner.winners(), ",1,2,4,5,");
    EXPECT_EQ(corner.payout(), 9);
    EXPECT_EQ(corner.chipMC(), main->chipHolder(109));
    EXPECT_EQ(corner.chipsMC(), chips);
}

TEST_F(TableDataTest, OfflineDocumentLeavesSpotsWithoutDataAndTheirTapsRefused) {
    auto* table = new BetSpots(services);
    scene.addItem(table);
    table->initialize();
    table->chipsMC(chips);
    pugi::xml_document data;
    BetSpotData offline = BetSpotData::standard();
    offline.sitting = "false";
    offline.write(data);
    table->assignDataToBetSpots(data);
    // Limits, funds and open betting are all given to this table, so the refused chip below can
    // only be due to the offline data.
    table->setupBettingLimits(1, 1000);
    table->switchView();
    table->balance(1000);
    table->enableBetting();
    EXPECT_EQ(table->spot(20)->chipMC(), nullptr);
    EXPECT_EQ(table->spot(20)->winners(), "");
    table->spot(20)->placeChip();
    EXPECT_EQ(table->spot(20)->chipAmount(), 0);
    EXPECT_EQ(table->getBetsBatchString(), "&noOfBets=0");
}

struct LimitCase {
    int index;
    const char* type;
};

class SpotLimitsTest : public TableFixture, public testing::WithParamInterface<LimitCase> {};

TEST_P(SpotLimitsTest, LimitsComeFromTheKeysOfTheSpotsType) {
    auto config = limits;
    config[std::string(GetParam().type) + "_bet_min"] = "7";
    config[std::string(GetParam().type) + "_bet_max"] = "77";
    // 7 and 77 differ from the default 1 and 500 and from the table's own 2 and 3000, so a spot
    // that read another type's key or the table limits would show up.
    setTableConfigDocument(config);
    main->setupBettingLimits(2, 3000);
    EXPECT_EQ(main->spot(GetParam().index)->min(), 7);
    EXPECT_EQ(main->spot(GetParam().index)->max(), 77);
    EXPECT_EQ(main->min(), 2);
    EXPECT_EQ(main->max(), 3000);
}

INSTANTIATE_TEST_SUITE_P(Types, SpotLimitsTest,
                         testing::Values(LimitCase{2, "straight"}, LimitCase{154, "split"}, LimitCase{158, "trio"},
                                         LimitCase{159, "corner"}, LimitCase{153, "six_number"}, LimitCase{45, "dozen"},
                                         LimitCase{42, "column"}, LimitCase{163, "odd"}, LimitCase{160, "even"},
                                         LimitCase{162, "black"}, LimitCase{161, "red"}, LimitCase{164, "low"},
                                         LimitCase{165, "high"}),
                         [](const auto& item) { return std::to_string(item.param.index); });

TEST_F(TableDataTest, MissingLimitKeysReadAsZero) {
    setTableConfigDocument({});
    // The table maximum and the balance are both 1000 here, yet the chip is refused, because the
    // spot's own maximum is 0.
    main->setupBettingLimits(1, 1000);
    EXPECT_EQ(main->spot(20)->max(), 0);
    main->spot(20)->placeChip();
    EXPECT_EQ(stake(20), 0);
}

}  // namespace
}  // namespace roulette::test
