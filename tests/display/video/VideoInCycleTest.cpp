#include "media/VideoManager.h"
#include "tables/GameResult.h"

#include "VideoCycleFixture.h"

namespace roulette::test {
namespace {

// The game cycle with live video: the shell's video connects to the fake video server.
class VideoInCycle : public VideoCycleFixture {
protected:
    // The high stream plays with `bufferSeconds` buffered.
    void playWith(double bufferSeconds) {
        StreamReadings readings;
        readings.bufferLength = Seconds(bufferSeconds);
        readings.currentFps = 25;
        play(readings);
    }
};

TEST_F(VideoInCycle, TheResultIsShownTheVideosWholeSecondsOfLagAfterItArrives) {
    ASSERT_EQ(test.videoConnectionsMade(), 1u);
    playWith(2.7);
    ASSERT_EQ(shell->videoMC->delay(), std::chrono::seconds(2));
    openGame(7);
    endCountdown();
    result("17");
    EXPECT_FALSE(shell->gameResultMC->isVisible());
    test.scheduler.advance(1999);
    EXPECT_FALSE(shell->gameResultMC->isVisible());
    test.scheduler.advance(1);
    EXPECT_TRUE(shell->gameResultMC->isVisible());
}

TEST_F(VideoInCycle, AStoppedVideoReconnectsWhenTheNextGameStarts) {
    playWith(1);
    shell->videoMC->stopVideo();
    ASSERT_TRUE(shell->videoMC->videoStopped());
    openGame(8);
    EXPECT_EQ(test.videoConnectionsMade(), 2u);
    EXPECT_FALSE(shell->videoMC->videoStopped());
}

}  // namespace
}  // namespace roulette::test
