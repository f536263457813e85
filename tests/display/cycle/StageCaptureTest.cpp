#include "CycleFixture.h"

#include "app/StageCapture.h"
#include "games/GameState.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace roulette::test {
namespace {

// The picture at a state, in the game of the run that --games names, over the game cycle.
class CaptureInTheCycle : public CycleFixture {
protected:
    void makeCapture(int state, int game) {
        ASSERT_TRUE(work.isValid());
        capture = std::make_unique<StageCapture>(*shell, *view, test.scheduler, path.toStdString(),
                                                 [this](int status) { statuses.push_back(status); });
        shell->onGameEnded = [this](int ended, const std::string&) { capture->gameEnded(ended); };
        capture->atState(state, game);
    }
    // Game `number` with 5 on straight 17, to its winnings (result 17).
    void playWinningGame(int number) {
        openGame(number);
        bet(kStraight17, 5);
        endCountdown();
        result("17");
        test.scheduler.advance(BetSpots::kSettlementDelayMs);
    }

    QTemporaryDir work;
    QString path = work.path() + "/stage.png";
    std::vector<int> statuses;
    std::unique_ptr<StageCapture> capture;
};

TEST_F(CaptureInTheCycle, PicturesTheStateOnceInTheGameNamedAfterItsSettle) {
    makeCapture(GameState::GAME_OVER, 2);
    playWinningGame(7);
    test.scheduler.advance(2000);
    EXPECT_TRUE(statuses.empty());  // game 1 reached the state too, but it is not the one named
    EXPECT_FALSE(QFile::exists(path));

    playWinningGame(8);
    ASSERT_EQ(GameState::state(), GameState::GAME_OVER);
    test.scheduler.advance(static_cast<int>(StageCapture::kSettle.count()) - 1);
    EXPECT_TRUE(statuses.empty());
    test.scheduler.advance(1);
    EXPECT_EQ(statuses, std::vector<int>{0});
    EXPECT_EQ(QImage(path).size(), QSize(768, 1024));

    playWinningGame(9);
    test.scheduler.advance(2000);
    EXPECT_EQ(statuses, std::vector<int>{0});
}

TEST_F(CaptureInTheCycle, TheNamedGameEndingWithoutTheStateEndsTheWaitWith1) {
    makeCapture(GameState::BETS_ACCEPTED, 1);
    openGame(7);  // nothing bet: the game ends at its result
    endCountdown();
    result("17");
    EXPECT_EQ(statuses, std::vector<int>{1});
    test.scheduler.advance(2000);
    EXPECT_EQ(statuses, std::vector<int>{1});
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace roulette::test
