/*
 * Checks the row of chips from which a player picks a stake: how a list of values becomes labels,
 * how the ring follows the selection, and how funds and game state open or close the chips.
 * Building a row selects its first chip; later calls to updateChips may lower that selection or
 * hide the ring. Chips are numbered from 1, but selectedChipIndex counts from 0.
 */
#include "display/ShapeClip.h"
#include "games/GeneralButtonEvent.h"

#include "TableFixture.h"

namespace roulette::test {
namespace {

using MobileChipsTest = TableFixture;

struct LabelCase {
    const char* list;
    std::vector<std::string> labels;
};

class ChipLabelTest : public TableFixture, public testing::WithParamInterface<LabelCase> {};

TEST_P(ChipLabelTest, LabelsFollowTheList) {
    chips->generateChips(GetParam().list);
    for (std::size_t i = 0; i < GetParam().labels.size(); ++i)
        EXPECT_EQ(chips->chip(static_cast<int>(i) + 1)->label().toStdString(), GetParam().labels[i]);
    // The chip just past the end of the list can still be asked for, but is hidden.
    EXPECT_FALSE(chips->chip(static_cast<int>(GetParam().labels.size()) + 1)->isVisible());
    EXPECT_EQ(chips->selectedChipIndex(), 0);
    EXPECT_FALSE(chips->chipSelectorMC()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Lists, ChipLabelTest,
                         testing::Values(LabelCase{"1,5,25,100,500", {"1", "5", "25", "100", "500"}},
                                         LabelCase{"0.5,1,5,1000,5000", {"0.5", "1", "5", "1k", "5k"}}));

TEST_F(MobileChipsTest, TooDearSelectionStepsDownOneChipPerUpdate) {
    pick(500);
    chips->updateChips(120);
    EXPECT_EQ(chips->selectedChip(), 100);
    EXPECT_DOUBLE_EQ(chips->chip(5)->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(chips->chip(4)->opacity(), 1);
    EXPECT_EQ(chips->chipSelectorMC()->pos(), chips->chip(4)->pos());

    pick(100);
    // One call moves down one chip only: from 100 to 25, although 25 is still more than 4.
    chips->updateChips(4);
    EXPECT_EQ(chips->selectedChip(), 25);
    EXPECT_DOUBLE_EQ(chips->chip(3)->opacity(), 0.3);
    EXPECT_FALSE(chips->chip(3)->mouseEnabled());
}

TEST_F(MobileChipsTest, AmountBelowTheFirstChipHidesTheRing) {
    chips->updateChips(0.5);
    EXPECT_FALSE(chips->chipSelectorMC()->isVisible());
    // An amount equal to the first chip is enough to bring the ring back.
    chips->updateChips(1);
    EXPECT_TRUE(chips->chipSelectorMC()->isVisible());
}

TEST_F(MobileChipsTest, FromBetsClosedEveryChipStaysClosed) {
    GameState::state(GameState::BETS_CLOSED);
    chips->updateChips(1000);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_DOUBLE_EQ(chips->chip(n)->opacity(), 0.4);
        EXPECT_FALSE(chips->chip(n)->mouseEnabled());
    }
}

TEST_F(MobileChipsTest, TapSelectsAndAnnouncesTheValueAsId) {
    std::vector<GeneralButtonEvent> clicks;
    chips->addEventListener("buttonClick",
                            [&](const EventParams& event) { clicks.push_back(event.argAs<GeneralButtonEvent>()); });
    pick(25);
    EXPECT_EQ(chips->selectedChipIndex(), 2);
    ASSERT_EQ(clicks.size(), 1u);
    // The id carries the chip's value, not its index, which is 2.
    EXPECT_EQ(clicks[0].id, 25);
    EXPECT_EQ(clicks[0].target, chips->chip(3));
}

TEST_F(MobileChipsTest, ClosedSelectorIgnoresTapsAndIsGrey) {
    chips->disableChips();
    tap(view, chips->chip(3)->sceneBoundingRect().center());
    EXPECT_EQ(chips->selectedChip(), 1);
    EXPECT_EQ(chips->chip(3)->colourValue(), -1);
    chips->enableChips(1000);
    EXPECT_EQ(chips->chip(3)->colourValue(), 25);
}

}  // namespace
}  // namespace roulette::test
