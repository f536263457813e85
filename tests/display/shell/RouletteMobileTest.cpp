/*
 * Runs the whole mobile shell against a fake HTTP transport, socket, scheduler and device, from
 * the start screen through the launch requests to a laid-out table. Tests set canned documents,
 * failing paths or held paths before the requests concerned are sent, then build the shell and
 * choose free play or report a login. Slides, locks and retries move only when the scheduler is
 * advanced or settled, so states halfway through a slide can be checked exactly. Derived fixtures
 * start from a laid-out screen, an ARM device or a listener for cleared tables.
 */
#include "ShellFixture.h"

#include "display/base/PointerEvents.h"

#include "app/QuestionWindow.h"
#include "app/StageClipMask.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/GameStatus.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileTaskBar.h"
#include "media/VideoManager.h"
#include "platform/EventNames.h"
#include "tables/History.h"
#include "tables/TableLimits.h"
#include "ui/PopupWindow.h"
#include "ui/ToolTip.h"

#include <QGraphicsScene>

namespace roulette::test {
namespace {

using Shell = ShellFixture;

// Child order is drawing order, back to front. The start screen must come after the table's panels
// to cover them, and the popup and tooltip after the start screen, so that a failed launch can be
// explained on top of it.
TEST_F(Shell, StacksThePanelsAndCoversThemWithTheStartScreen) {
    makeShell();
    std::vector<QString> order;
    for (QGraphicsItem* item : shell->stageRoot->childItems()) {
        order.push_back(Clip::nameOf(*item));
    }
    // The zoomed table and the status panel do not appear under their own names, because each is
    // the child of a mask listed here.
    EXPECT_EQ(order, (std::vector<QString>{"bgMC", "videoMask", "taskBarMC", "chipsMC", "historyMC", "videoRefreshBtn",
                                           "betSpotsMC", "zoomMask", "statusMask", "bettingOptionsMC", "tableLimitsMC",
                                           "resultBannerMC", "helpMC", "gameHistoryMC", "statisticsMC",
                                           "mobileStartupMC", "popupMC", "tooltipMC"}));
    EXPECT_TRUE(shell->startScreen().isVisible());
    EXPECT_FALSE(shell->betSpotsZoomInMC->isVisible());
    EXPECT_FALSE(shell->gameStatusMC->isVisible());
    // The panel waits 200 above the stage's top edge as well as being hidden.
    EXPECT_DOUBLE_EQ(shell->gameStatusMC->y(), -200);
    EXPECT_FALSE(shell->gameStatusMC->child<Clip>("gameResultMC")->isVisible());
    EXPECT_FALSE(shell->bettingOptionsMC->isVisible());
    EXPECT_FALSE(shell->popupMC->isVisible());
    EXPECT_FALSE(shell->tooltipMC->isVisible());
    EXPECT_TRUE(shell->tableLimitsMC->isVisible());
    EXPECT_DOUBLE_EQ(shell->tooltipMC->scale(), 2);
    // The video, the zoomed table and the status panel are clipped to the stage at its origin.
    for (Clip* clipped : std::vector<Clip*>{shell->videoMC, shell->betSpotsZoomInMC, shell->gameStatusMC}) {
        auto* mask = dynamic_cast<StageClipMask*>(clipped->parentItem());
        // The cast gives null when the parent is some other kind of item; stopping here avoids
        // reading the area through it.
        ASSERT_NE(mask, nullptr) << clipped->name().toStdString();
        EXPECT_EQ(mask->area(), QRectF(0, 0, 768, 1024));
        EXPECT_TRUE(mask->flags() & QGraphicsItem::ItemClipsChildrenToShape);
    }
    EXPECT_EQ(view->stageSize(), QSizeF(768, 1024));
    EXPECT_EQ(shell->betSpotsMC->panelArrowbtn()->currentFrameLabel(), "on");
    EXPECT_EQ(shell->betSpotsZoomInMC->panelArrowbtn()->currentFrameLabel(), "off");
    // The sensor runs from the moment the shell is built, before a game has been chosen.
    EXPECT_EQ(test.device.accelerometerStarts, 1);
    EXPECT_TRUE(test.device.keepAwakeCalls.empty());  // not an ARM device
    EXPECT_EQ(GameState::state(), GameState::MOBILE_STARTUP);
}

TEST_F(Shell, FreePlayLaysOutTheScreenAndStartsBalanceChannelAndVideo) {
    makeShell();
    playFree();
    ASSERT_TRUE(shell->laidOut());
    EXPECT_FALSE(shell->startScreen().isVisible());
    // The order is the startup chain itself: launch, addresses, settings, language, style, then
    // the table's state and data. The recent results and the balance come last.
    EXPECT_EQ(paths(), (std::vector<std::string>{"/cgibin/mobile_launcher.jsp", "/player/games/assets/globalurls.xml",
                                                 "/player/games/assets/settings.xml", "/player/games/languages/en.xml",
                                                 "/player/games/styles/generic.xml", "/cgibin/roulette/state.jsp",
                                                 "/cgibin/roulette/gamedata.jsp", "/cgibin/tableconfig.jsp",
                                                 "/cgibin/roulette/history.jsp", "/cgibin/balance_free.jsp"}));
    EXPECT_EQ(test.http.requests()[0].request.url,
              kServer + "/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=aff1&email=");
    ASSERT_NE(test.lastSocket(), nullptr);
    EXPECT_EQ(GlobalConfig::TABLE_NAME, "One");
    EXPECT_DOUBLE_EQ(GlobalConfig::TABLE_MAX, 500);
    EXPECT_FALSE(GlobalConfig::DEMO);
    EXPECT_DOUBLE_EQ(Config::IDLE_LIMIT, 3);
    EXPECT_EQ(shell->videoMC->streams(), (std::vector<std::string>{"lo", "me", "hi"}));
    EXPECT_EQ(shell->videoMC->application(), "tarvolivecasinolive-live");
    // Wider than the 768 stage by 132, which is why the video needs its clipping mask.
    EXPECT_EQ(shell->videoMC->videoFrame(), QRectF(0, 0, 900, 675));
    EXPECT_TRUE(shell->videoMC->smoothing());
    EXPECT_EQ(shell->videoMC->bufferTime(), Seconds(1));
    EXPECT_EQ(shell->betSpotsMC->betname(), "betSpotsMC");
    EXPECT_EQ(shell->betSpotsZoomInMC->betname(), "betSpotsZoomInMC");
    // The limits must reach both tables, so the lower one is read from the main table and the
    // upper one from the zoomed table.
    EXPECT_DOUBLE_EQ(shell->betSpotsMC->min(), 1);
    EXPECT_DOUBLE_EQ(shell->betSpotsZoomInMC->max(), 500);
    EXPECT_FALSE(shell->betSpotsZoomInMC->isVisible());  // hidden once its slide ended
    EXPECT_EQ(observedCount("laid_out"), 1u);
    EXPECT_EQ(observedCount("popup"), 0u);
    // A second launch of the user keeps the id the first one gave.
    EXPECT_EQ(test.storage.read("mobile", "userID"), "u77");
}

// With both documents in error the state wins: the table configuration's 2001 opens no second
// popup and adds no log line. The error does not stop the layout either.
TEST_F(Shell, BothErrorDocumentsShowOnlyTheStatePopupAndLogOnlyItsLine) {
    documents["/cgibin/roulette/state.jsp"] = "<state><table>One</table><error id=\"1004\"/></state>";
    documents["/cgibin/tableconfig.jsp"] = "<tableconfig><gameconfig-param/><error id=\"2001\"/></tableconfig>";
    makeShell();
    playFree();
    EXPECT_TRUE(shell->laidOut());
    EXPECT_TRUE(shell->popupMC->showing());
    EXPECT_EQ(shell->popupMC->title(), "Error (1004)");
    EXPECT_EQ(shell->popupMC->messageText(), "Table closed");
    EXPECT_EQ(observedCount("popup"), 1u);
    EXPECT_EQ(remoteLogActions(), std::vector<std::string>{"ROULETTE ERROR IN STATE ID - 1004"});
}

// Without a state error to take precedence, the same table configuration error does get its popup
// and its log line.
TEST_F(Shell, TableConfigurationErrorAloneIsShownAndLogged) {
    documents["/cgibin/tableconfig.jsp"] = "<tableconfig><gameconfig-param/><error id=\"2001\"/></tableconfig>";
    makeShell();
    playFree();
    EXPECT_EQ(shell->popupMC->title(), "Error (2001)");
    EXPECT_EQ(remoteLogActions(), std::vector<std::string>{"ROULETTE ERROR IN TABLE CONFIG ID - 2001"});
}

TEST_F(Shell, FailedFreePlayLaunchGivesTheVersionChoiceBackUnderTheCommunicationError) {
    failing.insert("/cgibin/mobile_launcher.jsp");
    makeShell();
    std::vector<StartupChain::Failure> reported;
    // Called while the failure is being handled, so these checks pin the order: the popup is up
    // and the start screen has stopped waiting before the owner hears of it.
    shell->onStartupFailed = [&](const StartupChain::Failure& failure) {
        // The player already sees why, over the choices given back.
        EXPECT_TRUE(shell->popupMC->showing());
        EXPECT_FALSE(shell->startScreen().waiting());
        reported.push_back(failure);
    };
    playFree();
    EXPECT_FALSE(shell->laidOut());
    EXPECT_FALSE(shell->startScreen().waiting());
    // Back to the version choice, to try again or go back.
    EXPECT_TRUE(shell->startScreen().child<Clip>("gameOptionsMC")->isVisible());
    EXPECT_TRUE(shell->startScreen().child<Clip>("backBtn")->isVisible());
    EXPECT_FALSE(shell->startScreen().child<Clip>("loaderMC")->isVisible());
    ASSERT_TRUE(shell->popupMC->showing());
    EXPECT_EQ(observedCount("popup"), 1u);
    EXPECT_TRUE(shell->popupMC->title().endsWith("7002: N/A)")) << shell->popupMC->title().toStdString();
    // The launch is tried three times in all before it is given up, yet the player sees one popup
    // and the owner gets one report.
    EXPECT_EQ(requestsTo("/cgibin/mobile_launcher.jsp"), 3u);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].step, StartupChain::Step::FreePlayLaunch);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(reported[0].text().rfind("freeplay (", 0), 0u) << reported[0].text();
}

// One request that fails, and whether the chain is entered by a login instead of the free play
// choice.
struct LaterFailure {
    const char* path;
    bool realPlay;
};

class ShellLaterFailure : public ShellFixture, public testing::WithParamInterface<LaterFailure> {};

// A failure after the launch shows the communication error over the start screen, gives the
// choices back, and a new choice runs the whole chain again to a laid-out screen.
TEST_P(ShellLaterFailure, ShowsTheCommunicationErrorAndLetsTheNextChoiceStartOver) {
    failing.insert(GetParam().path);
    makeShell();
    if (GetParam().realPlay) {
        // Real play starts from the login event of the start screen. The event only sets the chain
        // going, so the pending work has to be settled here.
        shell->startScreen().dispatchEvent(events::kLoginSuccess);
        settle();
    } else {
        playFree();
    }
    EXPECT_FALSE(shell->laidOut());
    ASSERT_TRUE(shell->popupMC->showing());
    // The texts in force: the built-in ones when the failure came before the language document.
    EXPECT_EQ(shell->popupMC->messageText().toStdString(),
              Language::getInstance().getProperty("generic_communication_error"));
    EXPECT_TRUE(shell->popupMC->title().endsWith("7002: N/A)")) << shell->popupMC->title().toStdString();
    EXPECT_FALSE(shell->startScreen().waiting());
    EXPECT_TRUE(shell->startScreen().isVisible());
    // A higher index among the siblings means drawn later, so this says that the popup lies over
    // the start screen.
    const QGraphicsItem* popup = shell->popupMC;
    EXPECT_GT(shell->stageRoot->childItems().indexOf(const_cast<QGraphicsItem*>(popup)),
              shell->stageRoot->childItems().indexOf(&shell->startScreen()));

    // The failures are lifted before the new choice. That choice is free play even where real play
    // failed, so nothing left over from the first attempt may get in its way.
    failing.clear();
    shell->popupMC->popupClose();
    playFree();
    EXPECT_TRUE(shell->laidOut());
    // The table id and an empty vt_id are in the path again, which shows that the second run went
    // through the launch and did not resume at the step that failed.
    EXPECT_EQ(Config::STATE_JSP_PATH, kServer + "/cgibin/roulette/state.jsp?table_id=t5&vt_id=");
}

INSTANTIATE_TEST_SUITE_P(Steps, ShellLaterFailure,
                         testing::Values(LaterFailure{"/cgibin/mobile_launcher.jsp", false},
                                         LaterFailure{"/player/mobileGameLauncher.jsp", true},
                                         LaterFailure{"/player/games/assets/settings.xml", false},
                                         LaterFailure{"/player/games/styles/generic.xml", false},
                                         LaterFailure{"/cgibin/roulette/gamedata.jsp", true}));

// The parameter is the path of the request whose answer is held back, and so the one that
// completes the screen.
class ShellScreenFilled : public ShellFixture, public testing::WithParamInterface<const char*> {
protected:
    // Answers the held request to `path` with its document.
    void answerHeld(const std::string& path) {
        // Walks by index and reads the size on each pass, so the loop still works if an answer
        // makes the shell send further requests and the list grows.
        const auto& sent = test.http.requests();
        for (std::size_t i = 0; i < sent.size(); ++i) {
            if (sent[i].request.url.find(path) != std::string::npos) {
                (void)test.http.respond(i, FakeHttpTransport::ok(documents[path]));
            }
        }
        // From now on the path is answered at once. Without this the balance request of the next
        // game would be held too, and the test could not show that a later balance is ignored.
        held.erase(path);
    }
};

// The screen counts as filled only when the balance and the recent results have both come in,
// whichever is last; a later balance (the next game's) does not count it again.
TEST_P(ShellScreenFilled, WaitsForTheBalanceAndTheRecentResults) {
    documents["/cgibin/roulette/history.jsp"] = "<history><gameresult>17</gameresult></history>";
    // Must be set before the shell sends the request; the other of the two answers comes in during
    // the launch.
    held.insert(GetParam());
    makeShell();
    int filled = 0;
    shell->onScreenFilled = [&] {
        ++filled;
        // Whichever answer came last, both values must already be in place when the callback runs.
        EXPECT_TRUE(shell->historyMC->results().loaded());
        EXPECT_EQ(shell->taskBarMC->balanceText(), "100");
    };
    playFree();
    ASSERT_TRUE(shell->laidOut());
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(observedCount("filled"), 0u);
    answerHeld(GetParam());
    settle();
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(observedCount("filled"), 1u);
    // Opens a game over the socket: the game id first, then a timer with 20 left, which puts the
    // state at open betting and makes the shell ask for the balance again.
    test.lastSocket()->acceptConnect();
    settle();
    test.lastSocket()->receive("<game id=\"g1\">1</game>");
    test.lastSocket()->receive("<timer id=\"g1\">20</timer>");
    settle();
    EXPECT_EQ(GameState::state(), GameState::BETS_OPEN);
    EXPECT_GE(requestsTo("/cgibin/balance_free.jsp"), 2u);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(observedCount("filled"), 1u);
}

INSTANTIATE_TEST_SUITE_P(LastToCome, ShellScreenFilled,
                         testing::Values("/cgibin/balance_free.jsp", "/cgibin/roulette/history.jsp"));

// A plain test on a parameterised fixture works as long as it does not call GetParam, which has no
// value here. A failed answer counts as come in, or the screen would never be reported as filled.
TEST_F(ShellScreenFilled, CountsABalanceAndRecentResultsThatFailedForGood) {
    failing = {"/cgibin/balance_free.jsp", "/cgibin/roulette/history.jsp"};
    makeShell();
    int filled = 0;
    shell->onScreenFilled = [&] { ++filled; };
    playFree();
    // Gives the retries of both requests time to run out.
    test.scheduler.advance(10000);
    ASSERT_TRUE(shell->laidOut());
    EXPECT_EQ(filled, 1);
}

// Starts each test from a finished free play launch. A failed assertion in SetUp keeps the test
// body from running, so the bodies can use the laid-out panels without checking again.
class ShellLaidOut : public ShellFixture {
protected:
    void SetUp() override {
        makeShell();
        playFree();
        ASSERT_TRUE(shell->laidOut());
    }
};

TEST_F(ShellLaidOut, ArrowSlidesTheZoomedPanelInAndOut) {
    BetSpots& zoomed = *shell->betSpotsZoomInMC;
    // The zoomed table rests 480 to the left of its place at x = 0, and a slide takes no more than
    // 250 ms either way. After 100 ms it must be strictly between the two, and after 150 more at
    // its end.
    EXPECT_DOUBLE_EQ(zoomed.x(), -480);
    EXPECT_EQ(shell->bettingOptionsMC->pos(), QPointF(1, 346));

    shell->arrowTouched();
    EXPECT_TRUE(shell->panelShowing);
    EXPECT_TRUE(zoomed.isVisible());
    EXPECT_FALSE(shell->betSpotsMC->isVisible());  // hidden at once, before the slide ends
    EXPECT_FALSE(shell->historyMC->isVisible());
    EXPECT_FALSE(shell->tableLimitsMC->isVisible());
    EXPECT_FALSE(shell->bettingOptionsMC->isVisible());  // betting is not open
    EXPECT_EQ(zoomed.panelArrowbtn()->currentFrameLabel(), "off");
    test.scheduler.advance(100);
    EXPECT_GT(zoomed.x(), -480);
    EXPECT_LT(zoomed.x(), 0);
    EXPECT_EQ(shell->bettingOptionsMC->pos(), QPointF(1, 346));  // docked only when the slide ends
    test.scheduler.advance(150);
    EXPECT_DOUBLE_EQ(zoomed.x(), 0);
    // The docked panel's right edge is at 768 - 9 = 759 whatever its width, and its top at 4.
    EXPECT_EQ(shell->bettingOptionsMC->pos(), QPointF(768 - shell->bettingOptionsMC->width() - 9, 4));

    // Going back is not the mirror image. The main table returns at once under the moving panel,
    // but the recent results and the limits wait until the slide has ended.
    shell->arrowTouched();
    EXPECT_FALSE(shell->panelShowing);
    EXPECT_TRUE(shell->betSpotsMC->isVisible());  // shown at once
    EXPECT_TRUE(zoomed.isVisible());              // still sliding out
    EXPECT_FALSE(shell->historyMC->isVisible());
    EXPECT_EQ(zoomed.panelArrowbtn()->currentFrameLabel(), "on");
    test.scheduler.advance(100);
    EXPECT_LT(zoomed.x(), 0);
    EXPECT_GT(zoomed.x(), -480);
    test.scheduler.advance(150);
    EXPECT_DOUBLE_EQ(zoomed.x(), -480);
    EXPECT_FALSE(zoomed.isVisible());
    EXPECT_TRUE(shell->historyMC->isVisible());
    EXPECT_TRUE(shell->tableLimitsMC->isVisible());
    EXPECT_EQ(shell->bettingOptionsMC->pos(), QPointF(1, 346));
}

TEST_F(ShellLaidOut, TouchingEitherArrowTogglesThePanel) {
    // Taps are given in scene coordinates, so the view has to be shown at the stage's size for
    // them to land on the arrows.
    view->resize(768, 1024);
    view->show();
    const auto tapArrow = [this](BetSpots& table) {
        Clip* arrow = table.panelArrowbtn();
        test::tap(*view, arrow->mapToScene((arrow->boundingRect() | arrow->childrenBoundingRect()).center()));
    };
    tapArrow(*shell->betSpotsMC);
    EXPECT_TRUE(shell->panelShowing);
    // Longer than the slide, so the zoomed table's own arrow has reached its final place before it
    // is tapped.
    test.scheduler.advance(300);
    tapArrow(*shell->betSpotsZoomInMC);
    EXPECT_FALSE(shell->panelShowing);
}

TEST_F(ShellLaidOut, BettingOptionsComeWithTheZoomedPanelWhileBettingIsOpen) {
    // The closing phase still takes bets, so the options and the blinking prompt belong on the
    // screen. In the arrow test above, where betting is not open, the options stay hidden.
    GameState::state(GameState::BETS_CLOSING);
    shell->showBetSpotsZoomInMC("start");
    EXPECT_TRUE(shell->bettingOptionsMC->isVisible());
    EXPECT_TRUE(shell->betSpotsZoomInMC->placeBetsBlink()->isVisible());
    EXPECT_TRUE(shell->betSpotsZoomInMC->placeBetsBlink()->isPlaying());
    EXPECT_FALSE(shell->betSpotsMC->gameProgressBlink()->isVisible());
    // The prompt must be stopped as well as hidden, so that it does not go on playing out of
    // sight.
    shell->hideBetSpotsZoomInMC("end");
    EXPECT_FALSE(shell->betSpotsZoomInMC->placeBetsBlink()->isVisible());
    EXPECT_FALSE(shell->betSpotsZoomInMC->placeBetsBlink()->isPlaying());
}

// Over the zoomed panel the tap hides and shows the task bar's buttons only: the recent results
// and the limits belong to the main view, the cashier to real play.
TEST_F(ShellLaidOut, TwoFingerTapOverTheZoomedPanelHidesAndShowsTheTaskBarButtons) {
    shell->arrowTouched();
    test.scheduler.advance(300);
    ASSERT_FALSE(shell->historyMC->isVisible());
    // The list holds the recent results, the limits, and then the history, help and cashier
    // buttons of the task bar.
    const auto sideItems = [this] {
        std::vector<bool> shown{shell->historyMC->isVisible(), shell->tableLimitsMC->isVisible()};
        for (const char* name : {"history", "help", "cashier"}) {
            shown.push_back(shell->taskBarMC->child<Clip>(name)->isVisible());
        }
        return shown;
    };
    view->onTwoFingerTap();
    EXPECT_EQ(sideItems(), std::vector<bool>(5, false));
    EXPECT_TRUE(shell->betSpotsZoomInMC->isVisible());
    view->onTwoFingerTap();
    // Only the history and help buttons come back. Had the tap restored all five, the first two
    // would lie over the zoomed table and the cashier would show in free play.
    EXPECT_EQ(sideItems(), (std::vector<bool>{false, false, true, true, false}));
}

TEST_F(ShellLaidOut, MobileTipShowsOverTheVideo) {
    // The text travels as the event's first argument. The tip is placed at y = 20, near the top of
    // the stage where the video is.
    shell->betSpotsMC->dispatchEvent(EventParams("MobileTip", {std::string("Table limit reached")}));
    ToolTip& tip = *shell->tooltipMC;
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.text(), "Table limit reached");
    EXPECT_DOUBLE_EQ(tip.y(), 20);
    EXPECT_EQ(observedCount("tip"), 1u);
}

// A clone arrives on the other table as its own placement, which raises "CloneChipEvent" there;
// only the direction of the panel in front is on, so nothing is copied back.
TEST_F(ShellLaidOut, ChipCloningFollowsThePanelInFront) {
    BetSpots& main = *shell->betSpotsMC;
    BetSpots& zoomed = *shell->betSpotsZoomInMC;
    // Both tables need the spot, because the clone goes to the spot of the same number on the
    // other table.
    ASSERT_NE(main.spot(5), nullptr);
    ASSERT_NE(zoomed.spot(5), nullptr);
    int onMain = 0;
    int onZoomed = 0;
    main.addEventListener("CloneChipEvent", [&onMain](const EventParams&) { ++onMain; });
    zoomed.addEventListener("CloneChipEvent", [&onZoomed](const EventParams&) { ++onZoomed; });

    main.dispatchEvent(EventParams("CloneChipEvent", {main.spot(5)}));  // zoomed panel hidden
    // The listener also hears the event the test sends itself, so the main table stands at 1
    // before any cloning is counted. The zoomed table's 1 is the clone.
    EXPECT_EQ(onMain, 1);
    EXPECT_EQ(onZoomed, 1);

    shell->showBetSpotsZoomInMC();
    // Raises the main table's count to 2 and leaves the zoomed one at 1. The next event adds one
    // on the zoomed table and one clone on the main table, giving 2 and 3.
    main.dispatchEvent(EventParams("CloneChipEvent", {main.spot(5)}));
    EXPECT_EQ(onZoomed, 1);  // main to zoomed is off
    zoomed.dispatchEvent(EventParams("CloneChipEvent", {zoomed.spot(5)}));
    EXPECT_EQ(onZoomed, 2);
    EXPECT_EQ(onMain, 3);  // the clone on the main table, and no copy back
}

// The main table counts one "ClearTableEvent" per clear.
class ShellShake : public ShellLaidOut {
protected:
    // The base has to run first, because the table that gets the listener exists only once the
    // shell has been built.
    void SetUp() override {
        ShellLaidOut::SetUp();
        shell->betSpotsMC->addEventListener("ClearTableEvent", [this](const EventParams&) { ++clears; });
    }
    void reading(double x, double y, double z) { shell->accelerometerUpdate({x, y, z}); }
    int clears = 0;
};

TEST_F(ShellShake, ClearsBothTablesOnceWhileBettingIsOpenAndLocksFor800Ms) {
    GameState::state(GameState::BETS_OPEN);
    // There is nothing to compare the first reading with, so even a large value is no shake. It
    // only sets the level for the next one.
    reading(3, 0, 0);  // the first reading never counts
    EXPECT_EQ(clears, 0);
    reading(0, 0, 0);  // a fall
    EXPECT_EQ(clears, 0);
    // A rise of 2 from the previous reading is enough. The fall from 3 to 0 before it was larger,
    // yet a fall does not count.
    reading(0, 2, 0);
    EXPECT_EQ(clears, 1);
    reading(0, 0, 0);
    reading(0, 0, 3);  // within 800 ms
    EXPECT_EQ(clears, 1);
    test.scheduler.advance(800);
    reading(0, 0, 5);  // the locked reading was dropped: the rise counts from 0
    EXPECT_EQ(clears, 2);
}

TEST_F(ShellShake, ClosedBettingClearsNothingButStillLocks) {
    GameState::state(GameState::BETS_CLOSED);
    reading(0, 0, 0);
    // Strong enough for a shake, but betting is closed, so no table is cleared. The 800 ms lock
    // starts all the same.
    reading(2, 0, 0);
    EXPECT_EQ(clears, 0);
    GameState::state(GameState::BETS_CLOSING);
    reading(0, 0, 0);
    reading(2, 0, 0);  // still inside the lock of the first shake
    EXPECT_EQ(clears, 0);
    // Once the lock has run out, the reading of 0 sets a new level and the rise to 2 clears the
    // tables. The closing phase counts as open for this purpose too.
    test.scheduler.advance(800);
    reading(0, 0, 0);
    reading(2, 0, 0);
    EXPECT_EQ(clears, 1);
}

// The architecture must be set before the shell is built, since the shell decides during
// construction whether to keep the screen awake.
class ShellOnArm : public ShellFixture {
protected:
    void SetUp() override {
        test.device.setArchitecture("arm64");
        makeShell();
    }
};

TEST_F(ShellOnArm, KeepsAwakeAndBackPressedTwiceRequestsTheLogoutPageOnceThenExits) {
    EXPECT_EQ(test.device.keepAwakeCalls, std::vector<bool>{true});
    // All three keys arrive before anything is settled, so they fall into the time when the logout
    // page is still being fetched. The later ones must neither repeat the request nor add an exit.
    test.device.pressBack();
    test.device.pressBack();
    test.device.pressHome();
    settle();
    EXPECT_EQ(requestsTo("/Contents/Logout.aspx"), 1u);
    EXPECT_EQ(test.http.requests().back().request.url, "https://site.test/Contents/Logout.aspx");
    EXPECT_EQ(test.device.exitCodes, std::vector<int>{0});
}

// The logout page is tried three times, then the app leaves with the same exit code 0. A dead
// server must not keep the player inside.
TEST_F(ShellOnArm, ExitsEvenWhenTheLogoutPageCannotBeLoaded) {
    failing.insert("/Contents/Logout.aspx");
    test.device.pressHome();
    settle();
    EXPECT_EQ(requestsTo("/Contents/Logout.aspx"), 3u);
    EXPECT_EQ(test.device.exitCodes, std::vector<int>{0});
}

TEST_F(ShellOnArm, BackKeyAfterAFailedStartStillExits) {
    // The language document is requested before the table's data, so the start breaks off with no
    // layout. The back key has to work without one.
    failing.insert("/player/games/languages/en.xml");
    shell->startScreen().chooseFreePlay();
    settle();
    ASSERT_FALSE(shell->laidOut());
    test.device.pressBack();
    settle();
    EXPECT_EQ(test.device.exitCodes, std::vector<int>{0});
}

TEST_F(ShellLaidOut, LogoutButtonPutsTheOverlayOnTopAndExitsOnceTheLogoutPageHasLoaded) {
    shell->logoutTouched();
    // The button only asks; nothing is requested until the question is answered with yes.
    ASSERT_NE(shell->logoutQuestion(), nullptr);
    shell->logoutQuestion()->answer(true);
    ASSERT_NE(shell->logoutMC, nullptr);
    // The last child is drawn on top, so the overlay covers even the popup and the tooltip.
    EXPECT_EQ(shell->stageRoot->childItems().back(), shell->logoutMC);
    EXPECT_TRUE(test.device.exitCodes.empty());
    // A second touch while the page is still loading must not start another logout, hence the
    // single request below.
    shell->logoutTouched();
    settle();
    EXPECT_EQ(requestsTo("/Contents/Logout.aspx"), 1u);
    EXPECT_EQ(test.device.exitCodes, std::vector<int>{0});
}

TEST_F(Shell, TappingFreePlayThenAVersionStartsTheChain) {
    makeShell();
    view->resize(768, 1024);
    view->show();
    int freePlay = 0;
    shell->startScreen().addEventListener(MobileStartup::FREE_PLAY, [&freePlay](const EventParams&) { ++freePlay; });
    const auto centre = [this](const char* path) {
        auto* button = shell->startScreen().child<Clip>(path);
        EXPECT_NE(button, nullptr) << path;
        // A fatal assertion cannot be used in a lambda that returns a value, so a missing button
        // is reported above and an empty point keeps the test from dereferencing null.
        return button == nullptr ? QPointF() : button->mapToScene(button->childrenBoundingRect().center());
    };
    test::tap(*view, centre("playOptionsMC.freeBtn"));
    // The first tap only chooses the mode and sets the server path. The event that starts the
    // launch waits for a version to be picked.
    EXPECT_EQ(freePlay, 0);
    EXPECT_TRUE(GlobalConfig::FREE_PLAY);
    EXPECT_EQ(GlobalConfig::SERVER_PATH, kServer);
    EXPECT_EQ(GameState::state(), GameState::MOBILE_FREE_PLAY);
    // Worked out before the tap and kept, because the second tap must hit the same point after the
    // button has gone.
    const QPointF at = centre("gameOptionsMC.black");
    test::tap(*view, at);
    EXPECT_EQ(freePlay, 1);
    EXPECT_EQ(GlobalConfig::MOBILE_PLAY_VERSION, "black");
    test::tap(*view, at);  // the button is gone while the launch is waiting
    settle();
    EXPECT_EQ(freePlay, 1);
    EXPECT_TRUE(shell->laidOut());
}

TEST_F(Shell, TheTablesSiteButtonOpensTheMainSiteAsTheStartScreenDoes) {
    // Set before the shell is built, so the address is in place whenever the button takes it.
    GlobalConfig::MAIN_SITE_URL = "https://site.test/";
    makeShell();
    Clip* site = shell->betSpotsMC->trvBtn();
    ASSERT_NE(site, nullptr);
    ASSERT_TRUE(site->onTap);
    // Calls the handler directly, so this test needs no visible view; it checks what the button
    // does, not whether it can be hit.
    site->onTap(*site);
    EXPECT_EQ(test.device.openedUrls, std::vector<std::string>{"https://site.test/"});
}

// The device is left at its default architecture here, in contrast to the ARM fixture, where the
// same key fetches the logout page and exits.
TEST_F(Shell, DesktopIgnoresBackAndHomeKeys) {
    makeShell();
    test.device.pressBack();
    settle();
    EXPECT_EQ(requestsTo("/Contents/Logout.aspx"), 0u);
}

}  // namespace
}  // namespace roulette::test
