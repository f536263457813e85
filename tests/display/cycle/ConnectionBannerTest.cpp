/*
 * Closes the game channel's socket from the peer's side, steps the test scheduler through the
 * retry periods and checks what the player sees meanwhile. The parameterised tests run on both
 * variants and follow the banner from hidden, through its counted attempts, to hidden again or to
 * the final failure text, comparing it with the betting state and the observed event lines. The
 * last test follows the status panel through the same loss and return. Time moves only through the
 * scheduler, so each socket event is followed by a scheduler run before anything is expected.
 */
#include "TableCases.h"

#include "display/NoticeChecks.h"

#include "display/TextField.h"
#include "games/ConnectionBanner.h"
#include "games/GameStatus.h"
#include "games/StatusText.h"
#include "tables/GameResult.h"

#include <QGraphicsScene>

namespace roulette::test {
namespace {

// Drops the game channel and plays its reconnect cycle on either variant's shell.
class ChannelBanner : public VariantShell {
protected:
    // Searches by type through all the stage's items, hidden ones included, so the banner is found
    // before it has ever been shown; null means none was made.
    [[nodiscard]] ConnectionBanner* banner() const {
        for (QGraphicsItem* item : view->stage().items()) {
            if (auto* found = dynamic_cast<ConnectionBanner*>(item)) {
                return found;
            }
        }
        return nullptr;
    }
    void drop() {
        test.lastSocket()->peerClose();
        test.scheduler.runPending();
    }
    // Scene coordinates let clips under different parents be compared.
    [[nodiscard]] static QRectF onStage(const Clip& clip) { return clip.mapRectToScene(clip.drawnBounds()); }
};

TEST_P(ChannelBanner, SaysTheChannelIsLostWithTheAttemptWhileItIsDownAndGoesWhenItIsBack) {
    // Betting has to outlast the two retry periods below, because the end of the test expects bets
    // to be taken again.
    openGame(7, 30);
    ConnectionBanner* shown = banner();
    ASSERT_NE(shown, nullptr) << "the banner is made at the layout";
    EXPECT_FALSE(shown->isVisible());
    ASSERT_TRUE(client->tableInFront().bettingEnabled());

    drop();
    ASSERT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->title(), "Connection to the game lost");
    EXPECT_EQ(shown->lines(),
              (QStringList{"Restoring it: attempt 1 of 20", "Bets cannot be placed until it is back."}));
    EXPECT_FALSE(client->tableInFront().bettingEnabled()) << "no bet is taken while the banner says so";
    EXPECT_FALSE(client->chips().chip(1)->mouseEnabled());

    // Whole on the stage, over the table in front, every text inside the plate.
    expectWholeAndLegible(*shown);
    EXPECT_TRUE(onStage(*shown).intersects(onStage(client->tableInFront())));

    // Attempt 1 is announced at the drop itself, so the first period leaves the text alone and
    // only the second moves it to 2.
    test.scheduler.advance(SocketManager::kRetryPeriod);
    EXPECT_EQ(shown->lines().value(0), "Restoring it: attempt 1 of 20");
    test.scheduler.advance(SocketManager::kRetryPeriod);
    EXPECT_EQ(shown->lines().value(0), "Restoring it: attempt 2 of 20");

    test.lastSocket()->acceptConnect();
    test.scheduler.runPending();
    EXPECT_FALSE(shown->isVisible());
    // One line per change: shown with attempt 1, attempt 2, hidden. The first period changed no
    // text and so adds no line.
    const std::vector<std::string> told = observedOf("banner");
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NE(told[0].find(R"("name":"connection","shown":true,"text":"Connection to the game lost | )"
                           R"(Restoring it: attempt 1 of 20 | Bets cannot be placed until it is back.")"),
              std::string::npos);
    EXPECT_NE(told[1].find("attempt 2 of 20"), std::string::npos);
    EXPECT_NE(told[2].find(R"("name":"connection","shown":false)"), std::string::npos);
    EXPECT_TRUE(client->tableInFront().bettingEnabled()) << "back while betting is open: bets are taken again";
}

TEST_P(ChannelBanner, AfterTheLastAttemptSaysTheConnectionCouldNotBeRestored) {
    // No game is opened first: the banner depends on the channel, not on betting.
    drop();
    // The <= gives one period more than there are retries: attempt 2 shows after two periods, so
    // attempt 20 shows after twenty and its failure after one more.
    for (int attempt = 0; attempt <= SocketManager::kRetriesPerConnection; ++attempt) {
        test.scheduler.advance(SocketManager::kRetryPeriod);
    }
    ConnectionBanner* shown = banner();
    ASSERT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->lines(), QStringList{"It could not be restored. Check your network and open the game again."});
    expectWholeAndLegible(*shown);
}

TEST_P(ChannelBanner, TheLaidOutLineListsTheBannerHiddenOverTheTable) {
    const std::vector<std::string> laidOut = observedOf("laid_out");
    ASSERT_EQ(laidOut.size(), 1u);
    EXPECT_NE(laidOut[0].find(R"("name":"connectionBannerMC")"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Variants, ChannelBanner,
                         testing::Values(Case{Variant::Tablet, Table::Main}, Case{Variant::Android, Table::Main}),
                         caseName);

// The status panel tells of the last game; once the channel is lost that is no news of the games
// to come, so it goes, and stays gone while the channel, back, joins a game past its betting.
class ChannelStaleResult : public CycleFixture {};

TEST_F(ChannelStaleResult, TheLastResultLeavesTheStatusPanelWhenTheChannelGoes) {
    openGame(7);
    endCountdown();
    result("36");
    test.scheduler.advance(100);
    ASSERT_TRUE(shell->gameStatusMC->messageShown());
    ASSERT_EQ(shell->gameStatusMC->messageText(), StatusText::resultText("36"));

    test.lastSocket()->peerClose();
    test.scheduler.runPending();
    EXPECT_FALSE(shell->gameStatusMC->messageShown());
    EXPECT_FALSE(shell->gameResultMC->isVisible());
    EXPECT_FALSE(shell->gameStatusMC->messageBlinking());

    test.scheduler.advance(SocketManager::kRetryPeriod);
    test.lastSocket()->acceptConnect();
    settle();
    // This message comes without openGame, so nothing starts betting and nothing may bring back
    // the 36 during the wait.
    receive(R"(<game id="g9">9</game>)");  // joined while game 9 spins: no betting, no start
    test.scheduler.advance(3000);
    EXPECT_FALSE(shell->gameStatusMC->messageShown());
    EXPECT_FALSE(shell->gameResultMC->isVisible());

    // Since openGame was bypassed, the fixture's game id is set by hand to match the joined game
    // before its result is sent.
    gameId = "g9";
    result("5");
    test.scheduler.advance(100);
    EXPECT_TRUE(shell->gameStatusMC->messageShown());
    EXPECT_EQ(shell->gameStatusMC->messageText(), StatusText::resultText("5"));
}

}  // namespace
}  // namespace roulette::test
