/*
 * Checks what the Android shell does differently: a 480 by 800 stage, free play as the one choice
 * on the start screen, and its own video frame. The fixture builds the shell on a new view, and
 * the tests read its panels directly or run a free play start and look at the video afterwards.
 */
#include "ShellFixture.h"

#include "app/RouletteMobileAndroid.h"
#include "app/StageClipMask.h"
#include "games/BetSpots.h"
#include "games/GameStatus.h"
#include "games/MobileTaskBar.h"
#include "media/VideoManager.h"

namespace roulette::test {
namespace {

// The using declarations make the shell's inherited members public, so the tests can read the
// panels without going through the screen.
class AndroidUnderTest : public RouletteMobileAndroid {
public:
    using RouletteMobileAndroid::betSpotsZoomInMC;
    using RouletteMobileAndroid::gameStatusMC;
    using RouletteMobileAndroid::RouletteMobileAndroid;
    using RouletteMobileAndroid::taskBarMC;
    using RouletteMobileAndroid::videoMC;
};

class ShellAndroid : public ShellFixture {
protected:
    void SetUp() override {
        view = std::make_unique<StageView>(test.frames);
        android = std::make_unique<AndroidUnderTest>(platform, *view);
    }
    // Drops the shell while the view it was built on still exists.
    void TearDown() override { android.reset(); }
    std::unique_ptr<AndroidUnderTest> android;
};

TEST_F(ShellAndroid, UsesThePhoneStageFromTheStart) {
    EXPECT_EQ(GlobalConfig::MOBILE_PLATFORM, "android");
    EXPECT_DOUBLE_EQ(GlobalConfig::STAGE_WIDTH, 480);
    EXPECT_DOUBLE_EQ(GlobalConfig::STAGE_HEIGHT, 800);
    EXPECT_EQ(Config::MOBILE_HELP_PATH, "/player/games/help/en/roulette/mobile_android.xml");
    EXPECT_EQ(view->stageSize(), QSizeF(480, 800));
    for (Clip* clipped : std::vector<Clip*>{android->videoMC, android->betSpotsZoomInMC, android->gameStatusMC}) {
        // The parent must be the clip mask itself; a panel attached straight to the stage would
        // give null here.
        auto* mask = dynamic_cast<StageClipMask*>(clipped->parentItem());
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->area(), QRectF(0, 0, 480, 800));
    }
    // The task bar's top is 160 above the bottom edge, at 640.
    EXPECT_DOUBLE_EQ(android->taskBarMC->y(), 800 - 160);
    EXPECT_FALSE(android->startScreen().offersRealPlay());
}

TEST_F(ShellAndroid, TheStartScreenOffersFreePlayOnlyAndStillDoesAfterAFailedStart) {
    MobileStartup& start = android->startScreen();
    const auto offered = [&start](const char* button) {
        const Clip* shown = start.child<Clip>(QStringLiteral("playOptionsMC.%1").arg(QLatin1String(button)));
        return shown != nullptr && shown->isVisible();
    };
    EXPECT_TRUE(offered("freeBtn"));
    EXPECT_FALSE(offered("realBtn"));
    // Choosing real play here must leave the choices as they were, so free play is still on offer.
    start.chooseReal();
    EXPECT_TRUE(offered("freeBtn")) << "real play cannot be chosen";
    start.chooseFreePlay();
    start.freePlayError();
    start.returnToChoices();
    EXPECT_TRUE(offered("freeBtn"));
    EXPECT_FALSE(offered("realBtn"));
}

TEST_F(ShellAndroid, SetsUpItsOwnVideoFrameWithoutSmoothing) {
    android->startScreen().chooseFreePlay();
    settle();
    ASSERT_TRUE(android->laidOut());
    // The frame is 500 wide on a 480 stage and starts at -20, so its right edge meets the stage's
    // and the overhang is on the left.
    EXPECT_EQ(android->videoMC->videoFrame(), QRectF(-20, 0, 500, 400));
    EXPECT_FALSE(android->videoMC->smoothing());
    EXPECT_EQ(android->videoMC->streams(), (std::vector<std::string>{"lo", "me", "hi"}));
    EXPECT_EQ(android->videoMC->application(), "tarvolivecasinolive-live");
}

}  // namespace
}  // namespace roulette::test
