// Every text of the status panel, and the zoomed table's "place your bets", drawn with the real
// font in the language documents the studio serves, lies whole inside its field on the stage of
// each variant.
#include "ServedLanguage.h"
#include "display/StageTestSupport.h"

#include "display/TextField.h"
#include "games/BetSpots.h"
#include "games/BlinkMarker.h"
#include "games/GameStatus.h"

#include <QTextDocument>

#include <functional>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

// A message of the panel: how the game cycle brings it up.
struct Message {
    std::string name;
    std::function<void(GameStatus&)> show;
};

// What the panel shows: the text of every state with a message of its own, every winning number
// and an amount won with every digit group.
std::vector<Message> everyMessage() {
    std::vector<Message> messages;
    messages.push_back({"pleasewait", [](GameStatus& status) { status.initialize(); }});
    for (int state : {GameState::BETS_OPEN, GameState::BETS_CLOSING, GameState::BETS_CLOSED, GameState::SENDING_BETS,
                      GameState::BETS_ACCEPTED, GameState::NOT_ALL_BETS_ACCEPTED, GameState::BETS_REJECTED,
                      GameState::CANCELLED, GameState::GAME_OVER}) {
        messages.push_back({"state " + std::to_string(state), [state](GameStatus& status) {
                                GameState::state(state);
                                status.showBetStatus();
                            }});
    }
    for (int number = 0; number <= 36; ++number) {
        messages.push_back({"result " + std::to_string(number), [number](GameStatus& status) {
                                GameState::state(GameState::RESULT);
                                status.showGameResult(std::to_string(number));
                            }});
    }
    messages.push_back({"winnings", [](GameStatus& status) {
                            status.showGameResult("17");
                            status.showWinningAmount(1234567.89);
                        }});
    return messages;
}

class StatusTextsFit : public ServedLanguageShell {
protected:
    void SetUp() override {
        makeClient();
        layOut();
        setStateDocument({{"currency_code", "€"}});  // the amount won with its symbol
        stageArea = QRectF(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
        // The panel as it is when down: the cycle slides it to the top of the stage.
        status->setVisible(true);
        status->setY(0);
    }
    // Where a field's lines are drawn on the stage, and where its field lies.
    [[nodiscard]] QRectF linesOnStage(const TextField& field) const {
        return field.mapRectToItem(stage, field.linesRect());
    }
    [[nodiscard]] QRectF fieldOnStage(const TextField& field) const {
        return field.mapRectToItem(stage, QRectF(0, 0, field.textWidth(), field.textHeight()));
    }

    QRectF stageArea;
};

TEST_P(StatusTextsFit, EveryMessageIsDrawnWholeInsideItsFieldOnTheStage) {
    const TextField& field = *status->statusMsg();
    for (const Message& message : everyMessage()) {
        SCOPED_TRACE(message.name);
        message.show(*status);
        test.scheduler.advance(GameStatus::kRevealMs + 100);  // the reveal has put the message in place
        const std::string text = status->messageText();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(field.textItem().document()->lineCount(), 1) << text;
        const QRectF lines = field.linesRect();
        EXPECT_GE(lines.left(), 0) << text << " cut at its left edge";
        EXPECT_LE(lines.right(), field.fieldWidth()) << text << " cut at its right edge";
        EXPECT_TRUE(stageArea.contains(linesOnStage(field))) << text << " runs off the stage";
        EXPECT_TRUE(stageArea.contains(fieldOnStage(field))) << text;
    }
}

TEST_P(StatusTextsFit, ZoomedTableAsksForBetsInTheLanguageOnTheStage) {
    auto* marker = dynamic_cast<BlinkMarker*>(zoomed->placeBetsBlink());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text().toStdString(), Language::getInstance().getProperty("placebets"));
    GameState::state(GameState::BETS_OPEN);
    client->showBetSpotsZoomInMC("start");
    test.scheduler.advance(500);
    const auto* field = marker->child<TextField>(QStringLiteral("text"));
    const QRectF lines = field->linesRect();
    EXPECT_GE(lines.left(), 0);
    EXPECT_LE(lines.right(), field->fieldWidth());
    EXPECT_TRUE(stageArea.contains(linesOnStage(*field)));
}

INSTANTIATE_TEST_SUITE_P(ServedLanguages, StatusTextsFit, testing::ValuesIn(servedLanguageCases()), languageCaseName);

}  // namespace
}  // namespace roulette::test
