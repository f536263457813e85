// The playout buffer's pacing, full and empty changes and catch-up bound, on made-up times.
#include "media/ffmpeg/PlayoutBuffer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;
using ffmpeg::PlayoutBuffer;
using Change = PlayoutBuffer::Change;

VideoFrame pictureAt(std::chrono::milliseconds timestamp) {
    VideoFrame picture;
    picture.timestamp = timestamp;
    return picture;
}

class PlayoutBufferTest : public ::testing::Test {
protected:
    // Adds pictures 40 ms apart (25 per second) from `from`, received all at `now`; the changes seen.
    std::vector<Change> addPictures(int count, std::chrono::milliseconds from = 0ms) {
        std::vector<Change> changes;
        for (int i = 0; i < count; ++i) {
            changes.push_back(buffer.add(pictureAt(from + i * 40ms), now));
        }
        return changes;
    }

    PlayoutBuffer::Clock::time_point now{};
    PlayoutBuffer buffer{1s, 5s};
};

TEST_F(PlayoutBufferTest, FillsToTheBufferTimeBeforeItPlays) {
    const auto changes = addPictures(24);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), Change::Full), 0);
    EXPECT_FALSE(buffer.nextDue());
    EXPECT_FALSE(buffer.take(now + 10s).picture);

    EXPECT_EQ(buffer.add(pictureAt(24 * 40ms), now), Change::Full);
    EXPECT_EQ(buffer.length(), Seconds(1));
    EXPECT_EQ(buffer.nextDue(), now);
}

TEST_F(PlayoutBufferTest, HandsOutPicturesAtThePaceOfTheirTimestampsAndCountsTheSkippedAsDropped) {
    (void)addPictures(25);
    EXPECT_EQ(buffer.take(now).picture->timestamp, 0ms);
    EXPECT_FALSE(buffer.take(now + 39ms).picture);
    EXPECT_EQ(buffer.take(now + 40ms).picture->timestamp, 40ms);
    EXPECT_EQ(buffer.dropped(), 0);

    // Late by four pictures: the newest due one is shown, the three before it are dropped.
    EXPECT_EQ(buffer.take(now + 200ms).picture->timestamp, 200ms);
    EXPECT_EQ(buffer.dropped(), 3);
    EXPECT_EQ(buffer.nextDue(), now + 240ms);
}

TEST_F(PlayoutBufferTest, RunsDryThenFillsAgain) {
    (void)addPictures(25);
    const auto taken = buffer.take(now + 960ms);
    EXPECT_EQ(taken.picture->timestamp, 960ms);
    EXPECT_EQ(taken.change, Change::Empty);
    EXPECT_FALSE(buffer.nextDue());

    now += 2s;
    const auto changes = addPictures(25, 1000ms);
    EXPECT_EQ(changes.back(), Change::Full);
    EXPECT_EQ(buffer.take(now).picture->timestamp, 1000ms);
}

TEST_F(PlayoutBufferTest, PastTheBufferMaximumDropsTheOldestToComeBackToTheBufferTime) {
    (void)addPictures(25);
    buffer.pause();
    // 5 s held is the most; the picture after it goes past.
    (void)addPictures(100, 1000ms);
    EXPECT_EQ(buffer.length(), Seconds(5));
    EXPECT_EQ(buffer.dropped(), 0);

    (void)buffer.add(pictureAt(5000ms), now);
    EXPECT_EQ(buffer.length(), Seconds(1));
    EXPECT_EQ(buffer.dropped(), 101);

    buffer.resume(now);
    EXPECT_EQ(buffer.take(now).picture->timestamp, 4040ms);
}

TEST_F(PlayoutBufferTest, ATimestampThatGoesBackDropsWhatIsHeldAndFillsAgain) {
    (void)addPictures(25, 10000ms);
    EXPECT_EQ(buffer.take(now).picture->timestamp, 10000ms);

    now += 100ms;
    const auto changes = addPictures(25);
    EXPECT_EQ(buffer.dropped(), 24);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), Change::Full), 1);
    EXPECT_EQ(changes.back(), Change::Full);
    EXPECT_EQ(buffer.take(now).picture->timestamp, 0ms);
}

}  // namespace
}  // namespace roulette::test
