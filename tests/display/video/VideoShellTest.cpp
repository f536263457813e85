/*
 * Drives the whole game shell, on virtual time and against the fake video server, to check what
 * the player sees of the video: the details panel, the notice of a missing picture, the refresh
 * button and the observed event lines. A test feeds stream readings or raises a status, lets the
 * scheduler deliver what is due, then looks at visibility, positions or the observed lines.
 * Nothing happens between these calls by itself, so the order of raising, running and checking
 * matters. Two tests build the Android shell instead, and the last suites check the number
 * formatting alone.
 */
#include "app/RouletteMobileAndroid.h"
#include "display/NoticeChecks.h"
#include "display/PointerRouter.h"
#include "display/PressHold.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/base/PointerEvents.h"
#include "display/shell/ShellFixture.h"
#include "games/GameStatus.h"
#include "games/MobileTaskBar.h"
#include "games/NoticeBanner.h"
#include "media/VideoDetails.h"
#include "media/VideoLoader.h"
#include "media/VideoManager.h"
#include "tables/GameResult.h"
#include "tables/History.h"
#include "ui/ToolTip.h"

#include "VideoCycleFixture.h"

#include <QGraphicsScene>

#include <algorithm>

namespace roulette::test {
namespace {

// The shell with live video from the fake video server, laid out, no game yet.
class VideoShell : public VideoCycleFixture {
protected:
    // The readings behind most expected texts here: 2.7 s buffered shows as 2 s and gives a delay
    // of 2, 24.6 frames a second round to 25, 2 dropped of 2 + 398 frames are 0.5%, and 312500
    // bytes a second x 8 are 2.5 Mbit/s. Changing a number here means changing those texts.
    [[nodiscard]] static StreamReadings measured() {
        StreamReadings readings;
        readings.bufferLength = Seconds(2.7);
        readings.currentFps = 24.6;
        readings.droppedFrames = 2;
        readings.shownFrames = 398;
        readings.bytesPerSecond = 312500;
        readings.shownTimestamp = std::chrono::milliseconds(81234);
        return readings;
    }

    // A point on the picture that nothing of the game screen covers.
    [[nodiscard]] QPointF onTheVideo() const {
        // The point is in the video's own coordinates and is mapped to the scene, so it follows
        // the video wherever the layout puts it.
        const QPointF at = shell->videoMC->mapToScene(QPointF(300, 300));
        // If the layout ever puts another clip over this point, the test fails here with a clear
        // cause instead of later at a press that went elsewhere. Either the touch area or the
        // video itself may be on top.
        const Clip* target = PointerRouter::hitTest(*shell->videoMC->scene(), at).target;
        EXPECT_TRUE(target == shell->videoTouchArea || target == shell->videoMC);
        return at;
    }
    // Time passes between press and release, so whatever the hold sets off has happened before the
    // release. The clock stays advanced by ms, which tests that count from the showing must allow
    // for.
    void hold(QPointF at, std::int64_t ms) {
        press(*view, at);
        test.scheduler.advance(ms);
        release(*view, at);
    }

    // The quotes around the name keep "video" from also matching "video_stats". What precedes the
    // event key in a line is cut off, so expected texts start at that key and run to the closing
    // brace.
    [[nodiscard]] std::vector<std::string> observedOf(const std::string& event) const {
        std::vector<std::string> lines;
        for (const std::string& line : observed) {
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) {
                lines.push_back(line.substr(line.find("\"event\"")));
            }
        }
        return lines;
    }
};

// The panel appears while the finger is still down, exactly when the hold time is reached: one
// millisecond less shows nothing, and lifting the finger afterwards changes nothing.
TEST_F(VideoShell, DetailsPanelIsHiddenUntilAPressIsHeldOnTheVideoAndAnotherHoldHidesIt) {
    VideoDetails& details = *shell->videoDetailsMC;
    EXPECT_FALSE(details.isVisible());
    const QPointF at = onTheVideo();
    press(*view, at);
    test.scheduler.advance(PressHold::kHoldTime.count() - 1);
    EXPECT_FALSE(details.isVisible());
    test.scheduler.advance(1);
    EXPECT_TRUE(details.isVisible());
    release(*view, at);
    EXPECT_TRUE(details.isVisible());
    // Nothing has been measured yet: every reading reads zero.
    EXPECT_EQ(details.rows(), (QStringList{"Buffer: 0 s", "Frames: 0 fps", "Dropped: 0.0%", "Bitrate: 0 kbit/s"}));

    hold(at, PressHold::kHoldTime.count());
    EXPECT_FALSE(details.isVisible());
}

TEST_F(VideoShell, DetailsPanelClosesByItselfAfterItsTimeAndAgainAfterTheNextHold) {
    VideoDetails& details = *shell->videoDetailsMC;
    const QPointF at = onTheVideo();
    // The second round proves that a new showing gets its full time again after the panel has
    // closed by itself.
    for (int shown = 0; shown < 2; ++shown) {
        hold(at, PressHold::kHoldTime.count());
        ASSERT_TRUE(details.isVisible());
        // A hold of exactly the hold time shows the panel at its last millisecond, so the showing
        // time starts counting when hold returns.
        test.scheduler.advance(VideoDetails::kShownFor.count() - 1);
        EXPECT_TRUE(details.isVisible());
        test.scheduler.advance(1);
        EXPECT_FALSE(details.isVisible());
    }
    // Hidden by a hold before its time, it does not close a later showing early.
    hold(at, PressHold::kHoldTime.count());
    test.scheduler.advance(VideoDetails::kShownFor.count() / 2);
    hold(at, PressHold::kHoldTime.count());
    ASSERT_FALSE(details.isVisible());
    hold(at, PressHold::kHoldTime.count());
    // Counted from the first showing, the clock is now at one and a half showing times plus a
    // hold, less 1 ms. The first showing's end has passed, while the second showing still has a
    // hold and a millisecond to run, so a closing timer left over from the first would be caught
    // here.
    test.scheduler.advance(VideoDetails::kShownFor.count() - PressHold::kHoldTime.count() - 1);
    EXPECT_TRUE(details.isVisible());
}

// The video's notice, shown: whole and legible on the picture, clear of the recent results.
void expectNoticeClear(const VideoManager& video, const Clip& results) {
    const NoticeBanner& notice = video.notice();
    // This ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(notice.isVisible());
    expectWholeAndLegible(notice);
    // Picture, notice and results have their own coordinates, so they are compared in the scene's.
    const QRectF shown = notice.mapRectToScene(notice.drawnBounds());
    EXPECT_TRUE(video.mapRectToScene(video.videoFrame()).contains(shown));
    EXPECT_FALSE(shown.intersects(results.mapRectToScene(results.drawnBounds())));
}

// The video server goes away: once no picture has come for the notice's delay, the notice tells
// the player in the middle of the picture, over the loader's place; the picture's return takes
// it away.
TEST_F(VideoShell, TellsThePictureIsUnavailableAfterItsDelayAndNoMoreOnceItIsBack) {
    play(measured());
    // Far more time than a single check needs, to show that the delay does not simply run from the
    // start of the video.
    test.scheduler.advance(20000);
    NoticeBanner& notice = shell->videoMC->notice();
    EXPECT_FALSE(notice.isVisible()) << "a picture that plays is never said to be missing";

    test.lastVideoConnection()->serverClose();
    test.scheduler.runPending();
    // The delay counts from the loss of the connection, to the millisecond.
    test.scheduler.advance(VideoManager::kNoticeDelay.count() - 1);
    EXPECT_FALSE(notice.isVisible());
    test.scheduler.advance(1);
    ASSERT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.title(), "Live picture unavailable");
    EXPECT_EQ(notice.lines(), QStringList{"The game goes on: every result is shown on the wheel."});
    // The notice takes the loader's place, so the two must not show together.
    EXPECT_FALSE(shell->videoMC->child<Clip>(QStringLiteral("videoLoaderMC"))->isVisible());
    expectNoticeClear(*shell->videoMC, *shell->historyMC);
    const std::string told =
        R"("event":"banner","name":"video","shown":true,)"
        R"("text":"Live picture unavailable | The game goes on: every result is shown on the wheel."})";
    EXPECT_EQ(observedOf("banner"), std::vector<std::string>{told});

    // The reconnection connects again, and the video's own checks come by: no picture yet, still told.
    test.lastVideoConnection()->acceptConnect();
    test.scheduler.runPending();
    // An accepted connection alone is not a picture: the notice has to outlast two rounds of the
    // video's checks with no stream readings given.
    test.scheduler.advance(2 * VideoController::kAvailabilityPeriod.count());
    EXPECT_TRUE(notice.isVisible());
    // The picture comes back on the connection the video asked for last.
    play(measured());
    EXPECT_FALSE(notice.isVisible());
    // One line for the showing and one for the hiding: neither the reconnection nor the checks in
    // between reported the notice again.
    ASSERT_EQ(observedOf("banner").size(), 2u);
    EXPECT_NE(observedOf("banner").back().find(R"("shown":false)"), std::string::npos);
}

// Every reading of the details panel is whole inside the panel's box and the box inside the stage.
// The result lies over the middle of the picture where the notice is: while the result wheel
// shows, the notice gives way to it, and it comes back with the next game if the picture is
// still missing; a picture lost while the result shows is told once the result has gone.
TEST_F(VideoShell, TheNoticeGivesWayToTheResultAndComesBackAfterIt) {
    play(measured());
    openGame(7);
    test.lastVideoConnection()->serverClose();
    test.scheduler.runPending();
    test.scheduler.advance(VideoManager::kNoticeDelay.count());
    NoticeBanner& notice = shell->videoMC->notice();
    ASSERT_TRUE(notice.isVisible());
    endCountdown();
    result("17");
    // Long enough for the result to come up, even if it is held back by the 2 s of lag that a 2.7
    // s buffer gives.
    test.scheduler.advance(3000);
    ASSERT_TRUE(shell->gameResultMC->isVisible());
    EXPECT_FALSE(notice.isVisible());
    // The loader lies in the same place, so it must not fill the gap while the notice gives way.
    EXPECT_FALSE(shell->videoMC->child<Clip>(QStringLiteral("videoLoaderMC"))->isVisible());
    openGame(8);
    EXPECT_FALSE(shell->gameResultMC->isVisible());
    EXPECT_TRUE(notice.isVisible());

    // The picture back, then lost again while the next result shows.
    play(measured());
    EXPECT_FALSE(notice.isVisible());
    endCountdown();
    result("5");
    // The wheel has to be up before the connection closes, or this would repeat the first half of
    // the test.
    test.scheduler.advance(3000);
    test.lastVideoConnection()->serverClose();
    test.scheduler.runPending();
    // The notice's delay runs out twice over behind the wheel, so it is already due when the next
    // game takes the result away and must then show without a further wait.
    test.scheduler.advance(2 * VideoManager::kNoticeDelay.count());
    EXPECT_FALSE(notice.isVisible());
    openGame(9);
    EXPECT_TRUE(notice.isVisible());
}

TEST_F(VideoShell, DetailsReadingsWithTheirUnitsFitTheirBox) {
    // Values chosen for long texts: three-digit frames, 1000 dropped with none shown for 100.0%,
    // and 124000 bytes a second x 8 = 992 kbit/s, just below the change to the shorter megabit
    // form.
    StreamReadings wide = measured();
    wide.currentFps = 120;
    wide.droppedFrames = 1000;
    wide.shownFrames = 0;
    wide.bytesPerSecond = 124'000;
    play(wide);
    // The rows are written by the video's check, so one has to come by before they are measured.
    test.scheduler.advance(1000);
    VideoDetails& details = *shell->videoDetailsMC;
    // Shows the panel directly; how a press does it is tested elsewhere.
    details.toggle();
    const QRectF box = details.mapRectToScene(details.child<Clip>(QStringLiteral("box"))->drawnBounds());
    EXPECT_TRUE(QRectF(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT).contains(box));
    for (int row = 0; row < 4; ++row) {
        const TextField* field = details.child<TextField>(QStringLiteral("row%1").arg(row));
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(box.contains(field->mapRectToScene(field->linesRect()))) << field->text().toStdString();
    }
}

// The details panel in the upper left of the video, where neither the refresh button nor the
// result wheel of the status panel (slid in) covers it.
void expectDetailsClear(const VideoManager& video, const VideoDetails& details, GameStatus& status,
                        const GameResult& wheel, const Clip& refresh) {
    // Slides the status panel in, because the wheel moves with it and has to be measured where the
    // player sees it. The shell is left in that state.
    status.setY(0);
    const QRectF panel = details.mapRectToScene(details.childrenBoundingRect());
    const QRectF frame = video.mapRectToScene(video.videoFrame());
    // The picture may start left of the stage, so the distance is taken from the visible edge:
    // with a frame from -50, the panel must start before 20, not before -30.
    EXPECT_LT(panel.left() - std::max(frame.left(), 0.0), 20);
    EXPECT_LT(panel.top(), frame.center().y());
    // Wheel and loader are taken at their full fixed sizes, not at what they happen to draw now,
    // so the panel stays clear of them whatever they show.
    const QRectF wheelArea = wheel.mapRectToScene(QRectF(0, 0, GameResult::kWidth, GameResult::kHeight));
    const QRectF button = refresh.mapRectToScene(refresh.childrenBoundingRect());
    const Clip& loader = *video.child<Clip>(QStringLiteral("videoLoaderMC"));
    const QRectF loading = loader.mapRectToScene(QRectF(0, 0, VideoLoader::kWidth, VideoLoader::kHeight));
    for (const QRectF& part : {wheelArea, button, loading}) {
        EXPECT_FALSE(panel.intersects(part)) << part.x() << "," << part.y();
    }
}

TEST_F(VideoShell, DetailsPanelSitsInTheVideosCornerClearOfTheRefreshButtonAndTheResult) {
    expectDetailsClear(*shell->videoMC, *shell->videoDetailsMC, *shell->gameStatusMC, *shell->gameResultMC,
                       *shell->videoRefreshBtn);
}

// Makes inherited members public so that the tests can reach the clips they measure; it adds no
// behaviour of its own.
class AndroidShell : public RouletteMobileAndroid {
public:
    using RouletteMobileAndroid::gameResultMC;
    using RouletteMobileAndroid::gameStatusMC;
    using RouletteMobileAndroid::historyMC;
    using RouletteMobileAndroid::RouletteMobileAndroid;
    using RouletteMobileAndroid::videoDetailsMC;
    using RouletteMobileAndroid::videoMC;
    using RouletteMobileAndroid::videoRefreshBtn;
};

using VideoShellOnThePhone = ShellFixture;

// The view is made first because the shell is built on it, and nothing is measured until the shell
// reports that it is laid out: positions before that would say nothing.
TEST_F(VideoShellOnThePhone, DetailsPanelSitsInTheVideosCornerClearOfTheRefreshButtonAndTheResult) {
    view = std::make_unique<StageView>(test.frames);
    auto android = std::make_unique<AndroidShell>(platform, *view);
    android->startScreen().chooseFreePlay();
    settle();
    ASSERT_TRUE(android->laidOut());
    expectDetailsClear(*android->videoMC, *android->videoDetailsMC, *android->gameStatusMC, *android->gameResultMC,
                       *android->videoRefreshBtn);
}

// A video that never connects: the phone tells of it where the picture shows on its stage.
TEST_F(VideoShellOnThePhone, TheNoticeOfAMissingPictureLiesWholeOnThePictureClearOfTheResults) {
    // The fake connection and the settings are put in place before the shell is built, so that it
    // starts with a video. No test step accepts the connection, so no picture ever comes and the
    // notice falls due after its delay.
    platform.newVideoConnection = test.platform(TestPlatform::Video::Fake).newVideoConnection;
    documents["/player/games/assets/settings.xml"] = kVideoSettings;
    view = std::make_unique<StageView>(test.frames);
    auto android = std::make_unique<AndroidShell>(platform, *view);
    android->startScreen().chooseFreePlay();
    settle();
    ASSERT_TRUE(android->laidOut());
    test.scheduler.advance(VideoManager::kNoticeDelay.count());
    expectNoticeClear(*android->videoMC, *android->historyMC);
}

// A press held on the video is spoiled by lifting it early or by sliding off the video; a
// video that takes clicks itself (its buffer is full) still lets the hold through.
struct SpoiledCase {
    const char* name;
    bool videoTakesClicks;
    // 600 and 599 stand on either side of the hold time.
    std::int64_t heldMs;
    // The finger moves to the task bar before the time has run, and is lifted back over the video.
    bool slidOff;
    bool shown;
};

class VideoShellHold : public VideoShell, public testing::WithParamInterface<SpoiledCase> {};

// The press, the optional slide, the wait and the release come in the order a finger makes them.
TEST_P(VideoShellHold, ShowsTheDetailsOnlyForAWholeHoldOnTheVideo) {
    const SpoiledCase& c = GetParam();
    if (c.videoTakesClicks) {
        play(measured());
        // The full buffer is what makes the video take clicks itself; the ASSERT below makes sure
        // the case really tests that.
        stream().raiseStatus(net_status::kBufferFull);
        test.scheduler.runPending();
        ASSERT_TRUE(shell->videoMC->mouseEnabled());
    }
    const QPointF at = onTheVideo();
    press(*view, at);
    if (c.slidOff) {
        drag(*view, shell->taskBarMC->mapToScene(shell->taskBarMC->childrenBoundingRect().center()));
    }
    test.scheduler.advance(c.heldMs);
    release(*view, at);
    // A further hold time after the release would bring out a timer that the early lift or the
    // slide had failed to stop. For the whole holds it is still within the panel's showing time.
    test.scheduler.advance(PressHold::kHoldTime.count());
    EXPECT_EQ(shell->videoDetailsMC->isVisible(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Presses, VideoShellHold,
                         testing::Values(SpoiledCase{"Held", false, 600, false, true},
                                         SpoiledCase{"HeldOnAClickableVideo", true, 600, false, true},
                                         SpoiledCase{"LiftedEarly", false, 599, false, false},
                                         SpoiledCase{"SlidOffTheVideo", false, 600, true, false}),
                         [](const testing::TestParamInfo<SpoiledCase>& spoiled) {
                             return std::string(spoiled.param.name);
                         });

TEST_F(VideoShell, EachCheckWritesTheReadingsOnTheDetailsPanelAndTheObservation) {
    play(measured());
    // One check comes each second, so this second and the two below make the three identical
    // lines.
    test.scheduler.advance(1000);
    EXPECT_EQ(shell->videoDetailsMC->rows(),
              (QStringList{"Buffer: 2 s", "Frames: 25 fps", "Dropped: 0.5%", "Bitrate: 2.5 Mbit/s"}));

    // Every check is reported, changed or not.
    test.scheduler.advance(2000);
    // The frame rate is rounded and the delay is whole seconds, while the buffer keeps its
    // fraction. The field named mbps carries the reading's bytes per second unchanged.
    const std::string line = R"("event":"video_stats","fps":25,"buffer":2.7,"dframes":2,"mbps":312500,"delay":2})";
    EXPECT_EQ(observedOf("video_stats"), std::vector<std::string>(3, line));

    // New readings on the same stream: 0.4 s is no whole second, so buffer and delay read 0; 100
    // dropped of 100 + 300 frames are 25.0%; and 106250 x 8 = 850000 bits a second.
    StreamReadings later = measured();
    later.bufferLength = Seconds(0.4);
    later.droppedFrames = 100;
    later.shownFrames = 300;
    later.bytesPerSecond = 106250;
    stream().setReadings(later);
    test.scheduler.advance(1000);
    EXPECT_EQ(shell->videoDetailsMC->rows(),
              (QStringList{"Buffer: 0 s", "Frames: 25 fps", "Dropped: 25.0%", "Bitrate: 850 kbit/s"}));
    EXPECT_EQ(observedOf("video_stats").back(),
              R"("event":"video_stats","fps":25,"buffer":0.4,"dframes":100,"mbps":106250,"delay":0})");
}

TEST_F(VideoShell, ObservesEveryVideoStatusAsItIsRaisedAndTheVideoLoaded) {
    play(measured());
    stream().raiseStatus(net_status::kPlayStart);
    stream().raiseStatus(net_status::kBufferFull);
    test.scheduler.runPending();
    // The full buffer alone does not make the video loaded; that follows within the next second,
    // which is why VideoLoaded stands after the buffer status in the expected list.
    EXPECT_FALSE(shell->videoLoaded);
    test.scheduler.advance(1000);
    EXPECT_TRUE(shell->videoLoaded);
    test.lastVideoConnection()->serverClose();
    test.scheduler.runPending();
    EXPECT_EQ(observedOf("video"), (std::vector<std::string>{
                                       R"("event":"video","status":"NetConnection.Connect.Success"})",
                                       R"("event":"video","status":"NetStream.Play.Start"})",
                                       R"("event":"video","status":"NetStream.Buffer.Full"})",
                                       R"("event":"video","status":"VideoLoaded"})",
                                       R"("event":"video","status":"NetConnection.Connect.Closed"})",
                                   }));
}

TEST_F(VideoShell, TheResultCarriesTheStreamTimeOfThePictureOnScreen) {
    play(measured());
    openGame(7);
    endCountdown();
    result("17");
    // The result waits for the whole 2 s of the 2.7 s buffered, and its line is written only when
    // it is shown. The stream time in it is the reading's shownTimestamp.
    test.scheduler.advance(2000);
    ASSERT_EQ(observedOf("result").size(), 1u);
    EXPECT_EQ(observedOf("result")[0], R"("event":"result","number":17,"game":"7","shown_ms":81234})");
}

TEST_F(VideoShell, TheVideoShowsNoTooltipWhenTouched) {
    play(measured());
    stream().raiseStatus(net_status::kBufferFull);
    test.scheduler.runPending();
    // A video that ignored touches could show no tooltip in any case, so this has to hold for the
    // test to mean anything.
    ASSERT_TRUE(shell->videoMC->mouseEnabled());
    tap(*view, onTheVideo());
    EXPECT_FALSE(shell->tooltipMC->isVisible());
    EXPECT_EQ(observedOf("tip").size(), 0u);
}

TEST_F(VideoShell, TheRefreshButtonReconnectsTheVideo) {
    play(measured());
    ASSERT_EQ(test.videoConnectionsMade(), 1u);
    tap(*view, shell->videoRefreshBtn->mapToScene(shell->videoRefreshBtn->childrenBoundingRect().center()));
    // A second connection was made; the first was not simply used again.
    EXPECT_EQ(test.videoConnectionsMade(), 2u);
}

using CycleWithoutVideo = CycleFixture;

// Without a stream the result says nothing of a picture.
TEST_F(CycleWithoutVideo, TheResultLeavesOutTheStreamTime) {
    openGame(7);
    endCountdown();
    result("17");
    ASSERT_EQ(observedCount("result"), 1u);
    // This fixture has no observedOf, so the result lines are picked out by hand. The count above
    // makes sure the loop has one to look at.
    for (const std::string& line : observed) {
        if (line.find("\"event\":\"result\"") != std::string::npos) {
            // The key itself must be absent; a zero would read as a real stream time.
            EXPECT_EQ(line.find("shown_ms"), std::string::npos) << line;
        }
    }
}

// For the dropped share, first is the dropped frames and second the shown ones; for the bit rate,
// first is bytes per second and second is not used.
struct FormatCase {
    std::int64_t first;
    std::int64_t second;
    const char* text;
};

class DroppedShare : public testing::TestWithParam<FormatCase> {};

// The share is of dropped and shown together: 1 and 2 give 1 / 3 = 33.3%. With no frames at all it
// must read 0.0% rather than divide by zero.
TEST_P(DroppedShare, IsThePercentageOfAllFramesDropped) {
    EXPECT_EQ(VideoDetails::droppedShare(GetParam().first, GetParam().second), QString(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Shares, DroppedShare,
                         testing::Values(FormatCase{0, 0, "0.0%"}, FormatCase{2, 398, "0.5%"},
                                         FormatCase{1, 2, "33.3%"}, FormatCase{5, 0, "100.0%"}));

class BitRate : public testing::TestWithParam<FormatCase> {};

TEST_P(BitRate, ShowsBitsPerSecondInKilobitsBelowAMegabit) {
    EXPECT_EQ(VideoDetails::bitRate(GetParam().first), QString(GetParam().text));
}

// 124999 x 8 = 999992 bits a second is just below a megabit but would round to 1000 kbit/s, so it
// must already read 1.0 Mbit/s, the same as 125000.
INSTANTIATE_TEST_SUITE_P(Rates, BitRate,
                         testing::Values(FormatCase{0, 0, "0 kbit/s"}, FormatCase{106250, 0, "850 kbit/s"},
                                         FormatCase{124999, 0, "1.0 Mbit/s"}, FormatCase{125000, 0, "1.0 Mbit/s"},
                                         FormatCase{312500, 0, "2.5 Mbit/s"}));

}  // namespace
}  // namespace roulette::test
