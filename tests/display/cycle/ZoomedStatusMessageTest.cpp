// The status panel's message, shown while the zoomed table lies under the panel, is read inside
// the panel beside the countdown and lies over none of the table's spots; back on the main
// table it lies below the panel again.
#include "display/cycle/TableCases.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/BetTableArt.h"
#include "games/GameState.h"
#include "ui/EmbeddedDocuments.h"

#include <functional>
#include <string>

namespace roulette::test {
namespace {

// Both tests read the message through the panel that the base fixture keeps in status, whichever
// variant is laid out.
class ZoomedStatusMessage : public VariantShell {
protected:
    // The base call stays first: it supplies the spot data and the balance, and this only adds the
    // language document to them.
    void beforeLayout() override {
        VariantShell::beforeLayout();
        documents["/player/games/languages/en.xml"] = std::string(embeddedLanguageXml());
    }
    // Where the message's lines are drawn on the stage.
    [[nodiscard]] QRectF messageLines() const {
        // linesRect is in the field's own coordinates. Mapping the lines, not the whole field,
        // keeps the field's empty room out of the comparisons.
        const TextField& field = *status->statusMsg();
        return field.mapRectToItem(stage, field.linesRect());
    }
};

struct Shown {
    const char* name;
    std::function<void(GameStatus&)> show;
};

// showBetStatus takes no argument, so the first two entries set the static game state before
// calling it.
const Shown kMessages[] = {
    {"closing soon",
     [](GameStatus& panel) {
         GameState::state(GameState::BETS_CLOSING);
         panel.showBetStatus();
     }},
    {"not all accepted",
     [](GameStatus& panel) {
         GameState::state(GameState::NOT_ALL_BETS_ACCEPTED);
         panel.showBetStatus();
     }},
    {"winnings",
     [](GameStatus& panel) {
         panel.showGameResult("32");
         panel.showWinningAmount(1234567.89);
     }},
};

TEST_P(ZoomedStatusMessage, LiesInsideThePanelAndOverNoSpotOfTheZoomedTable) {
    openGame(1, 40);
    // Opening the game brings the zoomed table in front. This stops the test early if another
    // table is there.
    ASSERT_TRUE(client->tableInFront().art().currentFrame() == 2);
    BetSpots& zoomed = client->tableInFront();
    const QRectF panel = onStage(*status->bg());
    for (const Shown& message : kMessages) {
        SCOPED_TRACE(message.name);
        message.show(*status);
        // Waits 100 ms past the reveal so that the finished message is measured.
        test.scheduler.advance(GameStatus::kRevealMs + 100);
        ASSERT_TRUE(status->messageShown());
        const QRectF lines = messageLines();
        EXPECT_TRUE(panel.contains(lines)) << status->messageText();
        // Both values are in the field's own units, so neither is mapped to the stage.
        EXPECT_LE(status->statusMsg()->linesRect().right(), status->statusMsg()->fieldWidth()) << status->messageText();
        EXPECT_FALSE(status->messagePlate()->isVisible());
        for (int index : BetSpotCatalogue::spotIndices()) {
            const BetSpot* spot = zoomed.spot(index);
            ASSERT_NE(spot, nullptr);
            // QRectF::intersects is false for rectangles that only share an edge, so a line may
            // touch a spot but not overlap it.
            EXPECT_FALSE(lines.intersects(onStage(*spot)))
                << status->messageText() << " over bs" << index << " (the zero is bs2)";
        }
    }
}

TEST_P(ZoomedStatusMessage, GoesBackBelowThePanelWithTheMainTable) {
    openGame(1, 40);
    client->hideBetSpotsZoomInMC();
    // The main table has to be back before the message is shown and measured.
    test.scheduler.advance(500);
    GameState::state(GameState::BETS_CLOSING);
    status->showBetStatus();
    test.scheduler.advance(GameStatus::kRevealMs + 100);
    EXPECT_GE(messageLines().top(), onStage(*status->bg()).bottom());
    EXPECT_TRUE(status->messagePlate()->isVisible());
}

// Only the variant steers these tests. The table value just completes the names, such as
// tabletZoomed.
INSTANTIATE_TEST_SUITE_P(Variants, ZoomedStatusMessage,
                         testing::Values(Case{Variant::Tablet, Table::Zoomed}, Case{Variant::Android, Table::Zoomed}),
                         caseName);

}  // namespace
}  // namespace roulette::test
