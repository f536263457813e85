/*
 * Checks the table limits panel and the list it opens: texts drawn from the state, table
 * configuration and language documents, opening and closing by taps, and the list's place beside
 * the panel. The base fixture fills the documents first and then initializes a panel in the scene,
 * so every test starts with the list still unbuilt. Tests that need other values replace a
 * document and either initialize again or make a second panel, since a list keeps the values it
 * was built with. The placement cases reuse the same fixture and vary position, scale and room.
 */
#include "tables/TableLimits.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "ui/Language.h"
#include "utilities/GlobalConfig.h"

#include "PanelFixture.h"

#include <map>

namespace roulette::test {
namespace {

class TableLimitsTest : public PanelFixture {
protected:
    // The order counts: the name, state and limits are set before initialize(), which puts the
    // title and the table's own limits into the fields.
    TableLimitsTest() {
        GlobalConfig::TABLE_NAME = "Roulette One";
        setStateDocument({{"currency_code", "€"}, {"table_bet_min_limit", "1"}, {"table_bet_max_limit", "5000"}});
        std::map<std::string, std::string> limits;
        for (const char* type : {"straight", "split", "trio", "corner", "six_number", "column", "dozen", "red", "black",
                                 "even", "odd", "high", "low"}) {
            limits[std::string(type) + "_bet_min"] = "1";
            limits[std::string(type) + "_bet_max"] = "250";
        }
        // Two deliberate exceptions to the uniform 1 to 250: the straight minimum shows how a
        // fraction is written ("0.50"), and the absent trio maximum shows what a missing value
        // reads as ("0").
        limits["straight_bet_min"] = "0.5";
        limits.erase("trio_bet_max");
        setTableConfigDocument(limits);
        // The scene owns the panel once it is added and deletes it in scene.clear(), called by the
        // base class destructor, so the fixture must not delete it.
        panel = new TableLimits(services);
        scene.addItem(panel);
        panel->initialize();
    }
    // The documents are set through free functions and are not members of the fixture, so they are
    // emptied here to keep these values from reaching a later test. This runs before the base
    // destructor, while the panel still exists.
    ~TableLimitsTest() override {
        setStateDocument({});
        setTableConfigDocument({});
    }

    [[nodiscard]] QString textOf(const QString& path) const { return panel->child<TextField>(path)->text(); }
    // A clip's area with its children, in scene coordinates.
    [[nodiscard]] static QRectF sceneArea(const Clip& clip) { return clip.parentItem()->mapRectToScene(clip.bounds()); }
    // Sends the tap through the view at the middle of the plate, so the panel is reached by the
    // same mouse route as in use, not by a direct call.
    void tapPanel() { tap(view, sceneArea(*panel->child<Clip>(QStringLiteral("bg"))).center()); }

    TableLimits* panel = nullptr;
};

TEST_F(TableLimitsTest, TitleLabelsAndTableLimitsWithACurrencySign) {
    // The name was set as "Roulette One", so the panel puts it in capitals.
    EXPECT_EQ(textOf("titleLbl"), "ROULETTE ONE");
    EXPECT_EQ(textOf("minLbl"), "MIN:");
    EXPECT_EQ(textOf("maxLbl"), "MAX:");
    EXPECT_EQ(textOf("min"), QString::fromUtf8("€ 1"));
    // The sign is followed by a space, and thousands are grouped: 5000 becomes "5,000".
    EXPECT_EQ(textOf("max"), QString::fromUtf8("€ 5,000"));
    EXPECT_TRUE(panel->child<TextField>("titleLbl")->format().bold);
    EXPECT_DOUBLE_EQ(panel->child<TextField>("titleLbl")->format().size, TableLimits::kTitleSize);
    EXPECT_DOUBLE_EQ(panel->child<TextField>("max")->format().size, TableLimits::kTitleSize);
}

TEST_F(TableLimitsTest, ThreeLetterCurrencyCodeIsNotShown) {
    // The state is replaced after the panel was set up, so initialize() has to run again to show
    // it. Only the code is dropped from the text; the space that separates it from the amount
    // stays, giving " 1".
    setStateDocument({{"currency_code", "EUR"}, {"table_bet_min_limit", "1"}, {"table_bet_max_limit", "5000"}});
    panel->initialize();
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
    // Pointer and child count together show that nothing is rebuilt: a new row would change the
    // first, and rows added beside the old ones would change the second.
    const auto children = list->childItems().size();
    // Values read at the first tap stay, even when the configuration changes afterwards.
    setTableConfigDocument({{"straight_bet_min", "9"}});
    // The second tap closes the list and the third opens it again. Had the third read the
    // configuration anew, row0.min would show the 9 set above and not "0.50".
    tapPanel();
    EXPECT_FALSE(list->isVisible());
    tapPanel();
    EXPECT_TRUE(list->isVisible());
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
    // Both arrays are indexed by row and must keep the order in which the list shows the bet
    // types. The bet configured under the "trio" keys is shown as STREET.
    const char* bets[] = {"STRAIGHT", "SPLIT", "STREET", "CORNER", "SIX NUMBER", "COLUMN", "DOZEN",
                          "RED",      "BLACK", "EVEN",   "ODD",    "HIGH",       "LOW"};
    // A bet on n numbers pays 36 / n - 1: one number gives 35, three give 11, six give 5, twelve
    // give 2 and eighteen give 1.
    const char* payouts[] = {"35 to 1", "17 to 1", "11 to 1", "8 to 1", "5 to 1", "2 to 1", "2 to 1",
                             "1 to 1",  "1 to 1",  "1 to 1",  "1 to 1", "1 to 1", "1 to 1"};
    for (int i = 0; i < 13; ++i) {
        const QString row = QStringLiteral("row%1").arg(i);
        EXPECT_EQ(list->child<TextField>(row + ".bet")->text(), bets[i]);
        EXPECT_EQ(list->child<TextField>(row + ".payout")->text(), payouts[i]);
        // The heading sits at 1 and takes the first step, so row0 lies at 1 + kRowStep and row12
        // at 1 + 13 * kRowStep.
        EXPECT_DOUBLE_EQ(list->child<Clip>(row)->y(), 1 + (i + 1) * TableLimits::kRowStep) << i;
    }
    EXPECT_EQ(list->child<TextField>("row1.max")->text(), "250");
    // A missing maximum reads as 0.
    EXPECT_EQ(list->child<TextField>("row2.max")->text(), "0");
    // The plate holds the heading and the thirteen rows; the outline adds its width to the area.
    EXPECT_NEAR(list->child<Clip>("bg")->height(), 1 + 14 * TableLimits::kRowStep + 2, 3.0);
}

// A casino's language document may word the payout its own way, or lack the entry.
TEST_F(TableLimitsTest, PayoutsAreWordedByTheLanguageDocumentOrElseInEnglish) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<game><payoutratio>#payout#:1</payoutratio><straight>PLEIN</straight></game>"));
    // Has to come before the tap, because the list takes its wording when it is first built.
    // "#payout#" is replaced by the number, so 35 in "#payout#:1" reads "35:1".
    Language::getInstance().xml(document);
    tapPanel();
    EXPECT_EQ(panel->limitsPopup()->child<TextField>("row0.bet")->text(), "PLEIN");
    EXPECT_EQ(panel->limitsPopup()->child<TextField>("row0.payout")->text(), "35:1");
    // A second panel is needed for the document without the entry, as the first one has already
    // built its list. It is never added to the scene, so it is freed as a local variable.
    TableLimits other(services);
    document.document_element().remove_child("payoutratio");
    Language::getInstance().xml(document);
    other.initialize();
    other.showAllLimits();
    EXPECT_EQ(other.limitsPopup()->child<TextField>("row1.payout")->text(), "17 to 1");
}

TEST_F(TableLimitsTest, ListLiesLeftOfThePanelOneUnitApart) {
    tapPanel();
    const QRectF plate = sceneArea(*panel->child<Clip>("bg"));
    const QRectF list = sceneArea(*panel->limitsPopup()->child<Clip>("bg"));
    EXPECT_NEAR(list.right(), plate.left() - 1, 0.01);
    EXPECT_NEAR(list.top(), plate.top(), 0.01);
}

// Where the panel's place and scale would put part of the list off the stage (or out of the
// room it is given), the list moves in as far as it must, however often it is shown.
struct ListPlace {
    // Becomes the last part of the test's name, so gtest requires it to be unique and made of
    // letters, digits or underscores.
    const char* name;
    QPointF panelAt;
    double scale;
    QRectF room;  // empty: the whole stage
};

class ListInsideItsRoom : public TableLimitsTest, public testing::WithParamInterface<ListPlace> {};

TEST_P(ListInsideItsRoom, WhollyInsideWithItsMargin) {
    // Place, scale and room are all set before the list is first shown, so the first opening
    // already has to fit them.
    panel->setPos(GetParam().panelAt);
    panel->setScale(GetParam().scale);
    panel->setListRoom(GetParam().room);
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    const QRectF room = (GetParam().room.isEmpty() ? stage : GetParam().room)
                            .adjusted(TableLimits::kStageMargin, TableLimits::kStageMargin, -TableLimits::kStageMargin,
                                      -TableLimits::kStageMargin);
    // Shows the list twice. In the first pass one call opens it; in the second the same call
    // closes it, so the check below calls once more to reopen it. A shift that built up from one
    // opening to the next would show in the second pass.
    for (int opening = 0; opening < 2; ++opening) {
        panel->showAllLimits();
        if (!panel->limitsPopup()->isVisible()) {
            panel->showAllLimits();
        }
        const QRectF list = sceneArea(*panel->limitsPopup()->child<Clip>("bg"));
        EXPECT_GE(list.left(), room.left() - 0.01) << opening;
        EXPECT_LE(list.right(), room.right() + 0.01) << opening;
        EXPECT_GE(list.top(), room.top() - 0.01) << opening;
        EXPECT_LE(list.bottom(), room.bottom() + 0.01) << opening;
        // It still starts level with the plate where the room allows it.
        if (sceneArea(*panel->child<Clip>("bg")).top() + list.height() <= room.bottom()) {
            EXPECT_NEAR(list.top(), sceneArea(*panel->child<Clip>("bg")).top(), 0.01);
        }
    }
}

// Each case presses on a different limit: the right edge of a small room with an enlarged panel,
// the left edge, the stage's bottom, and the floor of a room that ends above it.
INSTANTIATE_TEST_SUITE_P(
    Places, ListInsideItsRoom,
    testing::Values(ListPlace{"EnlargedOnTheRightEdge", {480 - 197, 336}, 1.31, QRectF(0, 0, 480, 640)},
                    ListPlace{"AtTheLeftEdge", {4, 264}, 1, QRectF()},
                    ListPlace{"NearTheBottom", {614, 900}, 1, QRectF()},
                    ListPlace{"AboveARoomsFloor", {614, 500}, 1, QRectF(0, 0, 768, 700)}),
    [](const testing::TestParamInfo<ListPlace>& place) { return std::string(place.param.name); });

}  // namespace
}  // namespace roulette::test
