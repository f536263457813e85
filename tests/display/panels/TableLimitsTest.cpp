/*
 * Checks a table-limits panel through what it shows: a plate with the table's name and overall
 * limits, and a popup list of limits and payouts per bet type that opens at a tap on the plate.
 * The fixture fills the state and configuration documents before it builds the panel, and the
 * tests then read texts by child path or compare areas in scene coordinates. Both documents live
 * outside the panel, so a test can replace one while the panel stands and see what follows and
 * what keeps its old values.
 */
#include "tables/TableLimits.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "utilities/GlobalConfig.h"

#include "PanelFixture.h"

#include <map>

namespace roulette::test {
namespace {

class TableLimitsTest : public PanelFixture {
protected:
    TableLimitsTest() {
        GlobalConfig::TABLE_NAME = "Roulette One";
        setStateDocument({{"currency_code", "€"}, {"table_bet_min_limit", "1"}, {"table_bet_max_limit", "5000"}});
        std::map<std::string, std::string> limits;
        // All 13 bet types get 1 to 250 here; the two exceptions below are made afterwards, so the
        // loop must not come after them.
        for (const char* type : {"straight", "split", "trio", "corner", "six_number", "column", "dozen", "red", "black",
                                 "even", "odd", "high", "low"}) {
            limits[std::string(type) + "_bet_min"] = "1";
            limits[std::string(type) + "_bet_max"] = "250";
        }
        // A fraction without its second decimal, to show the padding: "0.5" is listed as "0.50".
        limits["straight_bet_min"] = "0.5";
        limits.erase("trio_bet_max");
        setTableConfigDocument(limits);
        panel = new TableLimits(services);
        // The scene owns the panel from here on, and the base fixture's `scene.clear()` deletes
        // it.
        scene.addItem(panel);
        panel->initialize();
    }
    ~TableLimitsTest() override {
        // The documents outlast the fixture, so they are emptied to keep these values out of later
        // tests.
        setStateDocument({});
        setTableConfigDocument({});
    }

    [[nodiscard]] QString textOf(const QString& path) const { return panel->child<TextField>(path)->text(); }
    // A clip's area with its children, in scene coordinates.
    [[nodiscard]] static QRectF sceneArea(const Clip& clip) { return clip.parentItem()->mapRectToScene(clip.bounds()); }
    void tapPanel() { tap(view, sceneArea(*panel->child<Clip>(QStringLiteral("bg"))).center()); }

    TableLimits* panel = nullptr;
};

// The name set as "Roulette One" is shown in capitals, and 5000 gets a thousands separator.
TEST_F(TableLimitsTest, TitleLabelsAndTableLimitsWithACurrencySign) {
    EXPECT_EQ(textOf("titleLbl"), "ROULETTE ONE");
    EXPECT_EQ(textOf("minLbl"), "MIN:");
    EXPECT_EQ(textOf("maxLbl"), "MAX:");
    EXPECT_EQ(textOf("min"), QString::fromUtf8("€ 1"));
    EXPECT_EQ(textOf("max"), QString::fromUtf8("€ 5,000"));
    EXPECT_TRUE(panel->child<TextField>("titleLbl")->format().bold);
    EXPECT_DOUBLE_EQ(panel->child<TextField>("titleLbl")->format().size, 9);
    EXPECT_DOUBLE_EQ(panel->child<TextField>("max")->format().size, 10);
}

TEST_F(TableLimitsTest, ThreeLetterCurrencyCodeIsNotShown) {
    setStateDocument({{"currency_code", "EUR"}, {"table_bet_min_limit", "1"}, {"table_bet_max_limit", "5000"}});
    panel->initialize();
    // The space that parts sign and amount stays when the code is left out, hence " 1" and not
    // "1".
    EXPECT_EQ(textOf("min"), " 1");
    EXPECT_EQ(textOf("max"), " 5,000");
}

TEST_F(TableLimitsTest, ListIsBuiltAtTheFirstTapThenToggledWithoutRebuilding) {
    Clip* list = panel->limitsPopup();
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(panel->popupShown());
    tapPanel();
    EXPECT_TRUE(panel->popupShown());
    EXPECT_TRUE(list->isVisible());
    Clip* firstRow = list->child<Clip>("row0");
    ASSERT_NE(firstRow, nullptr);
    const auto children = list->childItems().size();
    // Values read at the first tap stay, even when the configuration changes afterwards.
    setTableConfigDocument({{"straight_bet_min", "9"}});
    tapPanel();
    EXPECT_FALSE(list->isVisible());
    tapPanel();
    EXPECT_TRUE(list->isVisible());
    // The same pointer and the same number of children show that the second opening reused the
    // list; a rebuilt one could also keep the first but add rows.
    EXPECT_EQ(list->child<Clip>("row0"), firstRow);
    EXPECT_EQ(list->childItems().size(), children);
    EXPECT_EQ(list->child<TextField>("row0.min")->text(), "0.50");
}

TEST_F(TableLimitsTest, RowsShowEveryBetTypeWithLimitsAndPayouts) {
    tapPanel();
    Clip* list = panel->limitsPopup();
    EXPECT_EQ(list->child<TextField>("header.bet")->text(), "BET");
    EXPECT_EQ(list->child<TextField>("header.min")->text(), "MIN");
    EXPECT_EQ(list->child<TextField>("header.max")->text(), "MAX");
    EXPECT_EQ(list->child<TextField>("header.payout")->text(), "PAYOUT");
    EXPECT_EQ(list->child<Clip>("header")->pos(), QPointF(2, 1));
    const char* bets[] = {"STRAIGHT", "SPLIT", "STREET", "CORNER", "SIX NUMBER", "COLUMN", "DOZEN",
                          "RED",      "BLACK", "EVEN",   "ODD",    "HIGH",       "LOW"};
    const char* payouts[] = {"35", "17", "11", "8", "5", "2", "2", "1", "1", "1", "1", "1", "1"};
    for (int i = 0; i < 13; ++i) {
        const QString row = QStringLiteral("row%1").arg(i);
        EXPECT_EQ(list->child<TextField>(row + ".bet")->text(), bets[i]);
        EXPECT_EQ(list->child<TextField>(row + ".payout")->text(), payouts[i]);
        // The header starts at y = 1 and takes one step of 18, so row 0 lies at 19 and row 12 at
        // 235.
        EXPECT_DOUBLE_EQ(list->child<Clip>(row)->y(), 1 + i * 18 + 18) << i;
    }
    EXPECT_EQ(list->child<TextField>("row1.max")->text(), "250");
    // A missing maximum reads as 0.
    EXPECT_EQ(list->child<TextField>("row2.max")->text(), "0");
    const double headerHeight = list->child<Clip>("header")->height();
    // The outline adds its width to the area.
    EXPECT_NEAR(list->child<Clip>("bg")->height(), headerHeight + 13 * 18, 3.0);
}

TEST_F(TableLimitsTest, ListLiesLeftOfThePanelOneUnitApart) {
    tapPanel();
    const QRectF plate = sceneArea(*panel->child<Clip>("bg"));
    const QRectF list = sceneArea(*panel->limitsPopup()->child<Clip>("bg"));
    // The list's right edge ends one unit before the plate's left edge. Both areas are taken from
    // the `bg` clips in scene coordinates, as the two have different parents.
    EXPECT_NEAR(list.right(), plate.left() - 1, 0.01);
    EXPECT_NEAR(list.top(), plate.top(), 0.01);
}

}  // namespace
}  // namespace roulette::test
