// The result and the winnings spoken as the status panel shows them, over whole games on
// virtual time, and everything else as it is when speaking is off or has no voice.
#include "display/cycle/CycleFixture.h"

#include "games/GameStatus.h"

#include <algorithm>

namespace roulette::test {
namespace {

using Said = std::vector<std::string>;

struct SpeakingCase {
    bool speakResults;
    bool voice;
    Said said;
    std::size_t traced;
};

// The cycle with the language texts of the result and the winnings.
class SpeakingCycle : public CycleFixture {
protected:
    void beforeLayout() override {
        std::string& texts = documents["/player/games/languages/en.xml"];
        texts.insert(texts.rfind("</language>"),
                     "<red>RED</red><black>BLACK</black><green>GREEN</green>"
                     "<youwon>YOU WIN: #winnings#</youwon>");
        speaking();
    }
    // Before the shell is made: the settings and the voice.
    virtual void speaking() { GlobalConfig::SPEAK_RESULTS = true; }
};

class SpokenResults : public SpeakingCycle, public testing::WithParamInterface<SpeakingCase> {
protected:
    void speaking() override {
        GlobalConfig::SPEAK_RESULTS = GetParam().speakResults;
        if (!GetParam().voice) {
            test.speech.removeVoice("no sound device");
        }
    }
    [[nodiscard]] std::size_t speechTraced() const {
        return static_cast<std::size_t>(std::count_if(
            trace.begin(), trace.end(), [](const std::string& line) { return line.starts_with("[SPEECH]"); }));
    }
};

TEST_P(SpokenResults, SpeaksOnlyWhenAskedAndAVoiceExistsAndTheGameIsTheSame) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    result("17");
    EXPECT_EQ(shell->gameStatusMC->messageText(), "17 BLACK");
    test.scheduler.advance(2500);
    EXPECT_EQ(test.speech.said, GetParam().said);
    EXPECT_EQ(speechTraced(), GetParam().traced);
    EXPECT_EQ(shell->gameStatusMC->messageText(), "YOU WIN:  180");
    EXPECT_EQ(observedOf("winnings").size(), 1u);
    ASSERT_EQ(observedOf("game_end").size(), 1u);
    EXPECT_NE(observedOf("game_end")[0].find("\"how\":\"settled\""), std::string::npos);
    EXPECT_FALSE(shell->popupMC->showing());
}

INSTANTIATE_TEST_SUITE_P(Switches, SpokenResults,
                         testing::Values(SpeakingCase{false, true, {}, 0},
                                         SpeakingCase{true, true, {"17 black", "you win: 180"}, 0},
                                         SpeakingCase{true, false, {}, 1}, SpeakingCase{false, false, {}, 0}));

using SpokenResultsOn = SpeakingCycle;

TEST_F(SpokenResultsOn, EachTextIsSpokenWhenItIsShownAndNotBefore) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    test.scheduler.advance(6000);
    EXPECT_TRUE(test.speech.said.empty()) << "nothing before the result";
    result("17");
    EXPECT_EQ(test.speech.said, (Said{"17 black"}));
    test.scheduler.advance(2400);
    EXPECT_EQ(test.speech.said.size(), 1u) << "the winnings are shown 2500 ms after the result";
    test.scheduler.advance(100);
    EXPECT_EQ(test.speech.said, (Said{"17 black", "you win: 180"}));
}

TEST_F(SpokenResultsOn, AResultWithoutAWinSaysOnlyTheNumberAndAResultAfterClosedBettingNothing) {
    openGame(7);
    bet(kStraight17, 5);
    endCountdown();
    result("5");
    test.scheduler.advance(3000);
    EXPECT_EQ(test.speech.said, (Said{"5 red"}));
    // A result that comes while betting is still open is not shown on the status panel.
    openGame(8);
    EXPECT_EQ(GameState::state(), GameState::BETS_OPEN);
    result("32");
    test.scheduler.advance(2500);
    EXPECT_EQ(test.speech.said, (Said{"5 red"}));
}

}  // namespace
}  // namespace roulette::test
