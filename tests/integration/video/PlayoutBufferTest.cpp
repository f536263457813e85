// The playout buffer's pacing, full and empty changes, catch-up bound and its bounds by count
// and by bytes, on made-up times.
#include "media/ffmpeg/PlayoutBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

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

    // Adds pictures 40 ms apart from `from`, each received `transit` after it was filmed on a
    // timeline whose zero is `filmedZero`; the number of the picture that filled the buffer, 0
    // for none.
    int addFilmed(int count, std::chrono::milliseconds from, PlayoutBuffer::Clock::time_point filmedZero,
                  std::chrono::milliseconds transit) {
        int filled = 0;
        for (int i = 0; i < count; ++i) {
            const auto timestamp = from + i * 40ms;
            now = filmedZero + timestamp + transit;
            if (buffer.add(pictureAt(timestamp), now) == Change::Full && filled == 0) {
                filled = i + 1;
            }
        }
        return filled;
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

// A network that stalls and then delivers what it held in one burst: the burst must not stay in
// the buffer, or every stall would add its length to the lag for the rest of the play.
struct Burst {
    int late;       // pictures that arrive in the burst, beyond those of the buffer time
    bool caughtUp;  // whether the oldest are dropped to come back to the buffer time
};

class PlayoutBufferBurstTest : public PlayoutBufferTest, public ::testing::WithParamInterface<Burst> {};

TEST_P(PlayoutBufferBurstTest, ABurstPastTheCatchUpMarginIsDroppedDownToTheBufferTime) {
    (void)addPictures(25);
    (void)buffer.take(now);
    now += 40ms;
    (void)buffer.take(now);
    const Seconds before = buffer.length();

    (void)addPictures(GetParam().late, 1000ms);
    if (GetParam().caughtUp) {
        EXPECT_LT(buffer.length(), before + GetParam().late * 40ms);
        EXPECT_GT(buffer.dropped(), 0);
        // The oldest picture kept is due at once: play goes on from the live end.
        EXPECT_EQ(buffer.nextDue(), now);
    } else {
        EXPECT_EQ(buffer.length(), before + GetParam().late * 40ms);
        EXPECT_EQ(buffer.dropped(), 0);
    }
    EXPECT_LE(buffer.length(), Seconds(1) + PlayoutBuffer::kCatchUpMargin);
}

// 920 ms held, 40 ms a picture: eight more stay within the buffer time and its 250 ms margin, the
// ninth goes past.
INSTANTIATE_TEST_SUITE_P(Bursts, PlayoutBufferBurstTest,
                         ::testing::Values(Burst{1, false}, Burst{8, false}, Burst{9, true}, Burst{50, true}));

TEST_F(PlayoutBufferTest, WhilePausedPicturesPileUpToTheMaximumAndTheCatchUpWaitsForTheResume) {
    (void)addPictures(25);
    buffer.pause();
    (void)addPictures(50, 1000ms);
    EXPECT_EQ(buffer.length(), Seconds(3));
    EXPECT_EQ(buffer.dropped(), 0);

    buffer.resume(now);
    (void)buffer.add(pictureAt(3000ms), now);
    EXPECT_EQ(buffer.length(), Seconds(1));
    EXPECT_EQ(buffer.take(now).picture->timestamp, 2040ms);
}

// A stream that tells when its pictures were filmed, received `transit` after filming: the time
// in transit counts as held, and each picture is due the buffer time after it was filmed. A
// transit below zero or past the buffer maximum means the clocks disagree: the timeline is left
// out and the buffer fills as without one.
struct Transit {
    std::chrono::milliseconds transit;
    int picturesToFill;  // the picture whose arrival fills the buffer
    bool timelineUsed;
};

class PlayoutBufferTimelineTest : public PlayoutBufferTest, public ::testing::WithParamInterface<Transit> {};

TEST_P(PlayoutBufferTimelineTest, TheTimeInTransitCountsAsHeldAndEachPictureIsDueTheBufferTimeAfterItsFilming) {
    const PlayoutBuffer::Clock::time_point filmedZero = now + 1h;
    buffer.timeline(filmedZero);
    EXPECT_EQ(addFilmed(GetParam().picturesToFill, 0ms, filmedZero, GetParam().transit), GetParam().picturesToFill);
    if (GetParam().timelineUsed) {
        EXPECT_EQ(buffer.nextDue(), filmedZero + 1s);
        EXPECT_GE(buffer.length(), Seconds(1));
        EXPECT_LT(buffer.length(), Seconds(1) + 40ms);
    } else {
        EXPECT_EQ(buffer.nextDue(), now);
        EXPECT_EQ(buffer.length(), Seconds(1));
    }
}

// 40 ms a picture: 18 of them and 300 ms in transit make the second, as do 25 without a transit.
INSTANTIATE_TEST_SUITE_P(Transits, PlayoutBufferTimelineTest,
                         ::testing::Values(Transit{0ms, 25, true}, Transit{300ms, 18, true}, Transit{980ms, 1, true},
                                           Transit{-100ms, 25, false}, Transit{6s, 25, false}));

TEST_F(PlayoutBufferTest, ATimestampThatGoesBackLeavesTheTimelineOut) {
    const PlayoutBuffer::Clock::time_point filmedZero = now;
    buffer.timeline(filmedZero);
    EXPECT_EQ(addFilmed(18, 10000ms, filmedZero, 300ms), 18);
    EXPECT_EQ(buffer.nextDue(), filmedZero + 11s);

    // The publisher started again from zero: its pictures are no longer on the old timeline.
    now += 1s;
    EXPECT_EQ(addPictures(25).back(), Change::Full);
    EXPECT_EQ(buffer.nextDue(), now);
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

// A server that sends pictures faster than their timestamps move on, or huge ones: the buffer
// holds no more than its bounds by count and by bytes, whatever the timestamps say, and a buffer
// still filling when it reaches one plays what it holds.
struct Flood {
    const char* name;
    std::chrono::milliseconds step;  // between timestamps; 0: every picture stamped 0
    std::size_t pictureBytes;
    int count;
    PlayoutBuffer::Bounds bounds;
};

void PrintTo(const Flood& flood, std::ostream* out) {
    *out << flood.name;
}

class PlayoutBufferFloodTest : public ::testing::TestWithParam<Flood> {};

TEST_P(PlayoutBufferFloodTest, HoldsNoMoreThanItsBoundsAndPlaysWhatItHolds) {
    const Flood& flood = GetParam();
    PlayoutBuffer buffer(1s, 5s, flood.bounds);
    const auto pixels = std::make_shared<const std::vector<std::uint8_t>>(flood.pictureBytes);
    const PlayoutBuffer::Clock::time_point now{};
    int full = 0;
    for (int i = 0; i < flood.count; ++i) {
        VideoFrame picture{1, 1, 4, pixels, i * flood.step};
        full += buffer.add(std::move(picture), now) == Change::Full ? 1 : 0;
        ASSERT_LE(buffer.pictureCount(), flood.bounds.pictures) << "after picture " << i;
        ASSERT_LE(buffer.bytes(), std::max(flood.bounds.bytes, flood.pictureBytes)) << "after picture " << i;
    }
    EXPECT_EQ(full, 1) << "the buffer never played";
    EXPECT_EQ(buffer.dropped(), flood.count - static_cast<std::int64_t>(buffer.pictureCount()));
    EXPECT_EQ(buffer.bytes(), buffer.pictureCount() * flood.pictureBytes);
    // The newest picture is kept: play goes on from the live end.
    EXPECT_EQ(buffer.take(now + 1h).picture->timestamp, (flood.count - 1) * flood.step);
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

INSTANTIATE_TEST_SUITE_P(Floods, PlayoutBufferFloodTest,
                         ::testing::Values(
                             // Stamped 0: no time ever passes in the buffer, and only the count bounds it.
                             Flood{"AllStampedZeroToTheCount", 0ms, 1, 1000, {10, 100 * kMiB}},
                             Flood{"AllStampedZeroWithTheBuiltInBounds", 0ms, 16, 10000, {}},
                             // A second of 64 MiB pictures (8192 x 2048) where 256 MiB may be held.
                             Flood{"HugePicturesToTheBytes", 40ms, 64 * kMiB, 25, {250, 256 * kMiB}},
                             // Pictures of 40 MB under the built-in byte bound: six fit, well before the buffer time.
                             Flood{"LargePicturesWithTheBuiltInBounds", 40ms, 40 * kMiB, 25, {}},
                             // A picture past the byte bound on its own is still shown, one at a time.
                             Flood{"APictureLargerThanTheByteBound", 40ms, 2 * kMiB, 5, {250, 1 * kMiB}}),
                         [](const ::testing::TestParamInfo<Flood>& param) { return param.param.name; });

}  // namespace
}  // namespace roulette::test
