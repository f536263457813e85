/*
 * Drives clips with a virtual scheduler, so a frame passes when a test advances the clock, not
 * when real time does. The ticker books its ticks on that scheduler, a playing clip joins the
 * ticker, and each tick moves the clip one frame before running its per-frame callback. Tests then
 * read the current frame and label, the frames drawn, and whether the ticker is still active. A
 * clip has to reach a ticker, its own, an ancestor's or its scene's, before it advances. The last
 * tests cover clips destroyed while playing and finding children by path.
 */
#include "display/Clip.h"
#include "platform/FrameTicker.h"
#include "platform/testing/VirtualScheduler.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace roulette {
namespace {

// Records every frame it is asked to draw.
class RecordingClip : public Clip {
public:
    // Frame numbers in the order they were drawn. The starting frame 1 is not in it, because a
    // clip reports changes and not its initial state.
    std::vector<int> drawn;

protected:
    void frameChanged(int frameNumber) override { drawn.push_back(frameNumber); }
};

class ClipFrames : public testing::Test {
protected:
    // Runs `count` frames of the 30-a-second ticker.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Advancing exactly to the next due time gives one tick per pass, whatever way the 33
            // and 34 ms gaps are rounded. A negative due time means nothing is scheduled.
            const std::int64_t next = scheduler.nextDueMs();
            // A fatal assertion leaves only this helper, not the test that called it, so the
            // caller's later expectations still run.
            ASSERT_GE(next, 0) << "no frame pending";
            scheduler.advance(next - scheduler.nowMs());
        }
    }

    // Has to stay above the ticker, which is built from it and must be destroyed first.
    VirtualScheduler scheduler;
    FrameTicker ticker{scheduler};
};

TEST_F(ClipFrames, GoesToFramesByNumberAndLabelAndKeepsThemInRange) {
    RecordingClip clip;
    clip.setTotalFrames(10);
    clip.addFrameLabel(1, "on");
    clip.addFrameLabel(5, "off");
    clip.addFrameLabel(8, "a17");
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(clip.currentLabel(), "on");

    clip.gotoAndStop("off");
    EXPECT_EQ(clip.currentFrame(), 5);
    EXPECT_EQ(clip.currentLabel(), "off");
    EXPECT_EQ(clip.currentFrameLabel(), "off");

    clip.gotoAndStop(7);  // unlabelled: the label before it still counts as current
    EXPECT_EQ(clip.currentLabel(), "off");
    EXPECT_EQ(clip.currentFrameLabel(), "");

    clip.gotoAndStop("a17");
    EXPECT_EQ(clip.currentFrame(), 8);
    clip.gotoAndStop("nowhere");  // unknown label: stays
    EXPECT_EQ(clip.currentFrame(), 8);
    // Numbers outside the timeline are clamped, unlike unknown labels, which are ignored: 99
    // becomes 10 and 0 becomes 1.
    clip.gotoAndStop(99);
    EXPECT_EQ(clip.currentFrame(), 10);
    clip.gotoAndStop(0);
    EXPECT_EQ(clip.currentFrame(), 1);
    clip.gotoAndStop(1);  // no change, no redraw

    // Seven gotos follow the first one to frame 5, but only four of them draw: the unknown label
    // and the repeated 1 change nothing.
    EXPECT_EQ(clip.drawn, (std::vector<int>{5, 7, 8, 10, 1}));
    EXPECT_EQ(clip.frameOfLabel("a17"), 8);
    // Zero can mean "no such label" because frames count from 1.
    EXPECT_EQ(clip.frameOfLabel("nowhere"), 0);
}

TEST_F(ClipFrames, ShrinkingTheTimelineMovesTheCurrentFrameInside) {
    RecordingClip clip;
    clip.setTotalFrames(10);
    clip.gotoAndStop(9);
    clip.setTotalFrames(4);
    EXPECT_EQ(clip.currentFrame(), 4);
    // A timeline never gets shorter than one frame, so the current frame has a valid number even
    // here.
    clip.setTotalFrames(0);
    EXPECT_EQ(clip.totalFrames(), 1);
    EXPECT_EQ(clip.currentFrame(), 1);
}

TEST_F(ClipFrames, OnlyAPlayingClipKeepsTheTickerRunning) {
    RecordingClip clip;
    clip.setFrameTicker(&ticker);
    clip.setTotalFrames(5);
    clip.gotoAndStop(2);
    EXPECT_FALSE(ticker.active());
    clip.play();
    EXPECT_TRUE(ticker.active());
    EXPECT_TRUE(clip.isPlaying());
    clip.stop();
    EXPECT_FALSE(ticker.active());
    // Leaving the ticker also cancels its scheduled call. Without that an idle clip would keep
    // waking the scheduler.
    EXPECT_EQ(scheduler.pendingCount(), 0U);
}

TEST_F(ClipFrames, PlaysOneFramePerTickAndLoopsFromTheLastFrame) {
    RecordingClip clip;
    clip.setFrameTicker(&ticker);
    clip.setTotalFrames(3);
    clip.gotoAndPlay(2);
    // Drops the 2 drawn by the goto itself, so that only the ticks are counted below.
    clip.drawn.clear();
    scheduler.advance(100);  // frames at 33, 67 and 100 ms
    EXPECT_EQ(clip.drawn, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(clip.isPlaying());
}

TEST_F(ClipFrames, WithoutLoopingStopsOnTheLastFrameAndLeavesTheTicker) {
    RecordingClip clip;
    clip.setFrameTicker(&ticker);
    clip.setTotalFrames(4);
    clip.setLooping(false);
    int entered = 0;
    clip.onEnterFrame = [&] { ++entered; };
    clip.gotoAndPlay(2);
    frames(2);
    // The clip stops in the tick that reaches frame 4, not in one more tick that finds no frame
    // left. Two ticks therefore run the callback twice, while three frames are drawn, the first by
    // the goto.
    EXPECT_EQ(clip.currentFrame(), 4);
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_FALSE(ticker.active());
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(clip.drawn, (std::vector<int>{2, 3, 4}));
}

// The result wheel's pattern: play from 20 frames before the target (or 20 before the end)
// and stop on its label.
class WheelStop : public ClipFrames, public testing::WithParamInterface<int> {};

// The callback runs after the frame has moved, so the wheel stops in the very tick that lands on
// the label. Starting 20 frames earlier thus gives 20 calls and not 21.
TEST_P(WheelStop, PerFrameCallbackStopsOnTheLabelAfterTwentyFrames) {
    const int target = GetParam();
    RecordingClip wheel;
    wheel.setFrameTicker(&ticker);
    wheel.setTotalFrames(74);
    for (int n = 0; n <= 36; ++n) {
        // Labels sit on odd frames, "a0" on 1 up to "a36" on 73. Even frames have none of their
        // own, so the callback's comparison matches on a single frame.
        wheel.addFrameLabel(n * 2 + 1, "a" + QString::number(n));
    }
    const QString label = "a" + QString::number(target);
    int entered = 0;
    wheel.onEnterFrame = [&] {
        ++entered;
        if (wheel.currentFrameLabel() == label) {
            wheel.stop();
        }
    };
    const int frame = wheel.frameOfLabel(label);
    // Target 17 is on frame 35 and starts at 15. Target 5 is on frame 11, too near the start, so
    // it begins at 54: 20 frames to 74, then 11 more from frame 1, 31 in all.
    wheel.gotoAndPlay(frame > 20 ? frame - 20 : wheel.totalFrames() - 20);
    // About 150 ticks, far more than any case needs, so a wheel that missed its label would still
    // be playing.
    scheduler.advance(5000);
    EXPECT_EQ(wheel.currentFrame(), frame);
    EXPECT_FALSE(wheel.isPlaying());
    // Twenty frames; from near the start it runs to the end and on from frame 1.
    EXPECT_EQ(entered, frame > 20 ? 20 : 20 + frame);
    EXPECT_FALSE(ticker.active());
}

// 0 and 5 take the way past the end. 10 is the edge case: frame 21 is the first above 20 and
// starts at frame 1.
INSTANTIATE_TEST_SUITE_P(Numbers, WheelStop, testing::Values(0, 5, 10, 17, 36));

TEST_F(ClipFrames, AClipPlaysOnTheTickerOfItsAncestorOrItsScene) {
    Clip parent;
    auto* child = parent.addChild("child", new RecordingClip);
    child->setTotalFrames(10);
    // The wish to play is remembered: the child starts once its parent enters a scene that has a
    // ticker, with no second call to play.
    child->play();  // no ticker in reach yet
    EXPECT_FALSE(ticker.active());

    QGraphicsScene scene;
    Clip::setSceneFrameTicker(scene, &ticker);
    scene.addItem(&parent);
    EXPECT_TRUE(ticker.active());
    frames(3);
    EXPECT_EQ(child->currentFrame(), 4);

    VirtualScheduler otherClock;
    FrameTicker other(otherClock);
    // A ticker on an ancestor takes precedence over the scene's. The child is restarted before the
    // test checks which one it joined.
    parent.setFrameTicker(&other);
    child->stop();
    child->play();
    EXPECT_FALSE(ticker.active());
    EXPECT_TRUE(other.active());
    child->stop();
    // A scene deletes the items it still holds, and the parent lives on the stack, so it has to be
    // taken out first. The child is stopped before that because the second ticker is destroyed
    // ahead of the parent.
    scene.removeItem(&parent);
}

TEST_F(ClipFrames, AClipMayDeleteItselfInItsFrameCallback) {
    auto* clip = new RecordingClip;
    clip->setFrameTicker(&ticker);
    clip->setTotalFrames(3);
    // The callback is stored in the clip it deletes, so neither the clip nor the ticker may touch
    // that clip once the call returns.
    clip->onEnterFrame = [clip] { delete clip; };
    clip->play();
    frames(1);
    EXPECT_FALSE(ticker.active());
}

TEST_F(ClipFrames, ADestroyedPlayingClipLeavesTheTicker) {
    {
        RecordingClip clip;
        clip.setFrameTicker(&ticker);
        clip.setTotalFrames(3);
        clip.play();
        EXPECT_TRUE(ticker.active());
    }
    EXPECT_FALSE(ticker.active());
}

TEST_F(ClipFrames, ChildrenAreFoundByNameAndByPath) {
    Clip root;
    auto* panel = root.addChild("panel", new Clip);
    auto* button = panel->addChild("button", new Clip);
    auto* icon = button->addChild("icon", new QGraphicsRectItem(0, 0, 4, 4));
    panel->addChild("button", new Clip);  // a second child of the same name is not the one found

    EXPECT_EQ(root.child("panel"), panel);
    EXPECT_EQ(root.child("panel.button"), button);
    EXPECT_EQ(root.childItem("panel.button.icon"), icon);
    EXPECT_EQ(Clip::nameOf(*icon), "icon");
    EXPECT_EQ(button->name(), "button");
    // The path does lead to an item, but child() answers with clips only, where childItem() gives
    // any graphics item.
    EXPECT_EQ(root.child("panel.button.icon"), nullptr);  // not a clip
    EXPECT_EQ(root.child("panel.missing.icon"), nullptr);
    EXPECT_EQ(root.child(""), nullptr);

    // Ownership passes to the caller, and the panel no longer belongs to the root. The button
    // stays alive below because the taken panel still holds it.
    std::unique_ptr<QGraphicsItem> taken = root.takeChild(panel);
    EXPECT_EQ(taken.get(), panel);
    EXPECT_EQ(root.child("panel"), nullptr);
    EXPECT_EQ(root.takeChild(button), nullptr);  // not a direct child
}

}  // namespace
}  // namespace roulette
