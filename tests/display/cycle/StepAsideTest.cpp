// Windows and side items that step aside, on both variants: the information windows close when
// betting closes, the two-finger tap hides and shows only what the table in front has (never the
// recent results over the zoomed table's betting options, never the cashier in free play), and
// LOGOUT asks before the session ends.
#include "display/cycle/CycleFixture.h"

#include "app/MobileFavourites.h"
#include "app/QuestionWindow.h"
#include "app/RouletteMobileAndroid.h"
#include "display/TextField.h"
#include "games/BetSpots.h"
#include "games/MobileBettingOptions.h"
#include "games/MobileTaskBar.h"
#include "platform/EventNames.h"
#include "ui/ReferenceScreen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

enum class Variant { Tablet, Android };

// Supplies the start of the generated case names, so what it returns may hold only letters, digits
// or underscores, as gtest demands of parameter names.
const char* variantName(Variant variant) {
    return variant == Variant::Android ? "android" : "tablet";
}

// A laid-out shell of either variant, reached through what it shows: its panel areas (the
// observer's "laid_out"), the task bar and the tables.
template <class Param>
class AsideFixture : public CycleFixture, public testing::WithParamInterface<Param> {
protected:
    // Builds the shell from the case: the variant picks the class, realPlay() picks how the start
    // screen is left. The view is made first because the client is constructed on a reference to
    // it.
    RouletteMobile& layOut() override {
        view = std::make_unique<StageView>(test.frames);
        // The this-> is needed: GetParam() comes from a base that depends on Param, so the
        // compiler would not look for the bare name there. It also means that a case struct used
        // with this fixture must have a member called variant.
        if (this->GetParam().variant == Variant::Android) {
            client = std::make_unique<RouletteMobileAndroid>(platform, *view);
        } else {
            client = std::make_unique<RouletteMobile>(platform, *view);
        }
        // Real play is entered by dispatching the login event on the start screen, with no login
        // form filled in. FREE_PLAY is cleared before the dispatch so that whatever answers the
        // event already reads real play.
        if (realPlay()) {
            GlobalConfig::FREE_PLAY = false;
            client->startScreen().dispatchEvent(events::kLoginSuccess);
        } else {
            client->startScreen().chooseFreePlay();
        }
        settle();
        return *client;
    }
    // The client was built on the view and the platform, so it is destroyed here, while both still
    // exist.
    void TearDown() override { client.reset(); }
    // Free play unless a fixture overrides it. layOut() asks through the virtual call, so a
    // fixture whose cases carry the choice only has to return it from GetParam().
    [[nodiscard]] virtual bool realPlay() const { return false; }

    // Takes a fresh snapshot on each call, keyed by panel name; a map fetched before a tap does
    // not follow what the tap changes.
    [[nodiscard]] std::map<std::string, PanelArea> areas() const {
        std::map<std::string, PanelArea> byName;
        for (const PanelArea& area : client->panelAreas()) {
            byName[area.name] = area;
        }
        return byName;
    }
    // at() throws for a name that was not laid out, so a renamed or missing panel fails the test
    // instead of passing for a hidden one.
    [[nodiscard]] bool shown(const std::string& panel) const { return areas().at(panel).visible; }
    // Calls the tap handler directly, with no pointer position and no check that the clip is
    // visible. A failed ASSERT leaves only this function, so a caller that must stop as well wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    static void tap(Clip* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->onTap);
        target->onTap(*target);
    }
    [[nodiscard]] Clip* taskBarButton(const char* name) const {
        return client->taskBar().child<Clip>(QString::fromLatin1(name));
    }

    std::unique_ptr<RouletteMobile> client;
};

// --- The information windows close when betting closes -------------------------------------

enum class Window { Help, History, Statistics, Favourites };
// ResultFirst delivers the result without the test ending the countdown first, so the result
// itself has to close betting.
enum class Closing { Countdown, ResultFirst, Cancellation };

struct WindowCase {
    Variant variant;
    Window window;
    Closing closing;
};

// The enum values index the two arrays, so their entries must keep the order of the enumerators,
// and a new enumerator needs an entry here. Android, Statistics and ResultFirst give indexes 2 and
// 1, hence "androidStatisticsResultFirst".
std::string windowCaseName(const testing::TestParamInfo<WindowCase>& info) {
    static const char* windows[] = {"Help", "History", "Statistics", "Favourites"};
    static const char* closings[] = {"Countdown", "ResultFirst", "Cancellation"};
    return std::string(variantName(info.param.variant)) + windows[static_cast<int>(info.param.window)] +
           closings[static_cast<int>(info.param.closing)];
}

class WindowsStepAside : public AsideFixture<WindowCase> {
protected:
    // Three of the windows open from task bar buttons found by name; the favourites have a button
    // of their own on the client.
    void open() {
        switch (GetParam().window) {
            case Window::Help:
                tap(taskBarButton("help"));
                break;
            case Window::History:
                tap(taskBarButton("history"));
                break;
            case Window::Statistics:
                tap(taskBarButton("statistics"));
                break;
            case Window::Favourites:
                tap(client->favouritesButton());
                break;
        }
    }
    // Favourites are judged by the clip's own visibility, the other three by the visible flag of
    // their panel area.
    [[nodiscard]] bool windowShown() const {
        switch (GetParam().window) {
            case Window::Help:
                return shown("helpMC");
            case Window::History:
                return shown("gameHistoryMC");
            case Window::Statistics:
                return shown("statisticsMC");
            case Window::Favourites:
                return client->favourites()->isVisible();
        }
        // Reached only by a value outside the enumerators; it gives the function a return on every
        // path.
        return false;
    }
    void closeBetting() {
        switch (GetParam().closing) {
            case Closing::Countdown:
                endCountdown();
                break;
            case Closing::ResultFirst:
                result("17");
                break;
            case Closing::Cancellation:
                cancel();
                break;
        }
    }
};

TEST_P(WindowsStepAside, AWindowOpenWhileBettingIsOpenIsGoneWhenBettingCloses) {
    openGame(1);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(windowShown());
    // Two seconds with the window still up rule out that it closes by itself after a moment, which
    // would let the last check pass without betting having closed it.
    test.scheduler.advance(2000);
    EXPECT_TRUE(windowShown()) << "open while betting is open";
    closeBetting();
    EXPECT_FALSE(windowShown());
}

// The full product of 2 variants, 4 windows and 3 ways of closing: 24 cases.
std::vector<WindowCase> everyWindowCase() {
    std::vector<WindowCase> cases;
    for (const Variant variant : {Variant::Tablet, Variant::Android}) {
        for (const Window window : {Window::Help, Window::History, Window::Statistics, Window::Favourites}) {
            for (const Closing closing : {Closing::Countdown, Closing::ResultFirst, Closing::Cancellation}) {
                cases.push_back({variant, window, closing});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsStepAside, testing::ValuesIn(everyWindowCase()), windowCaseName);

// --- The two-finger tap -----------------------------------------------------------------------

enum class Step { TwoFingerTap, Arrow };

// What shows after the steps.
struct Shown {
    bool zoomed;   // the zoomed table is in front
    // Checked against both historyMC and tableLimitsMC, which are expected to come and go
    // together.
    bool results;  // the recent results and the table limits
    bool buttons;  // the task bar's buttons; the cashier with them in real play only
};

struct Steps {
    const char* name;
    bool realPlay;     // the tablet only: the phone plays for free
    bool bettingOpen;  // a game is open: the zoomed table in front, the betting options docked on it
    std::vector<Step> steps;
    Shown shown;
};

struct TapCase {
    Variant variant;
    Steps steps;
};

using S = Step;
// Hiding is one state that outlives a change of table. In "HiddenOnMainShownOnZoomed" the first
// tap hides the items on the main view, the arrow brings the zoomed table, and the second tap
// brings back the buttons but not the results, as the zoomed table has none: {true, false, true}.
// In "StayHiddenBackOnMain" two arrows return to the main view with everything still hidden.
const Steps kTapSteps[] = {
    {"ZoomedHiddenAndShown", false, true, {S::TwoFingerTap, S::TwoFingerTap}, {true, false, true}},
    {"ZoomedHidden", false, true, {S::TwoFingerTap}, {true, false, false}},
    {"HiddenOnMainShownOnZoomed", false, false, {S::TwoFingerTap, S::Arrow, S::TwoFingerTap}, {true, false, true}},
    {"StayHiddenBackOnMain", false, false, {S::TwoFingerTap, S::Arrow, S::Arrow}, {false, false, false}},
    {"ShownAgainBackOnMain", false, false, {S::TwoFingerTap, S::Arrow, S::Arrow, S::TwoFingerTap}, {false, true, true}},
    {"MainHiddenAndShown", false, false, {S::TwoFingerTap, S::TwoFingerTap}, {false, true, true}},
    {"RealPlayZoomedHiddenAndShown", true, true, {S::TwoFingerTap, S::TwoFingerTap}, {true, false, true}},
    {"RealPlayMainHidden", true, false, {S::TwoFingerTap}, {false, false, false}},
};

std::vector<TapCase> everyTapCase() {
    std::vector<TapCase> cases;
    for (const Variant variant : {Variant::Tablet, Variant::Android}) {
        for (const Steps& steps : kTapSteps) {
            // Real play rows are dropped for the phone: the tablet gets all 8 rows, Android the 6
            // in free play, 14 cases together.
            if (variant == Variant::Tablet || !steps.realPlay) {
                cases.push_back({variant, steps});
            }
        }
    }
    return cases;
}

class SideItemsAfterTwoFingerTap : public AsideFixture<TapCase> {
protected:
    [[nodiscard]] bool realPlay() const override { return GetParam().steps.realPlay; }
};

TEST_P(SideItemsAfterTwoFingerTap, ShowWhatTheTableInFrontHasAndNoCashierInFreePlay) {
    const Steps& c = GetParam().steps;
    if (c.bettingOpen) {
        openGame(1);
    }
    for (const Step step : c.steps) {
        if (step == Step::TwoFingerTap) {
            view->onTwoFingerTap();
        } else {
            // The table in front is looked up at each step, because the arrow itself changes which
            // table that is and each has its own arrow.
            ASSERT_NO_FATAL_FAILURE(tap(client->tableInFront().panelArrowbtn()));
        }
        test.scheduler.advance(300);  // past any slide
    }
    // One snapshot taken after the last step serves all the checks below, the overlap check
    // included.
    const std::map<std::string, PanelArea> laidOut = areas();
    EXPECT_EQ(laidOut.at("betSpotsZoomInMC").visible, c.shown.zoomed);
    EXPECT_EQ(laidOut.at("historyMC").visible, c.shown.results);
    EXPECT_EQ(laidOut.at("tableLimitsMC").visible, c.shown.results);
    for (const char* button : {"statistics", "history", "help"}) {
        EXPECT_EQ(taskBarButton(button)->isVisible(), c.shown.buttons) << button;
    }
    // Needs both conditions: with the buttons shown in free play it must still be hidden, and in
    // real play it must hide along with the others.
    EXPECT_EQ(taskBarButton("cashier")->isVisible(), c.shown.buttons && c.realPlay) << "cashier";
    if (!c.shown.zoomed) {
        return;
    }
    // Nothing of the main view's side lies over the zoomed table's undo and racetrack buttons.
    const MobileBettingOptions& options = client->bettingOptions();
    for (const Clip* option : {options.undoMC(), options.nsMC()}) {
        // The clip's own rectangle joined with that of its children, since the drawn parts may be
        // child items. It is mapped to the scene to be compared with the panel areas.
        const QRectF button = option->mapRectToScene(option->boundingRect() | option->childrenBoundingRect());
        for (const char* side : {"historyMC", "tableLimitsMC"}) {
            const PanelArea& area = laidOut.at(side);
            // A hidden side panel may keep an area that crosses the button; only a visible one
            // counts as lying over it.
            EXPECT_FALSE(area.visible && QRectF(area.x, area.y, area.width, area.height).intersects(button))
                << side << " over " << option->name().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SideItemsAfterTwoFingerTap, testing::ValuesIn(everyTapCase()),
                         [](const testing::TestParamInfo<TapCase>& each) {
                             return std::string(variantName(each.param.variant)) + each.param.steps.name;
                         });

// --- LOGOUT asks first ------------------------------------------------------------------------

struct LogoutCase {
    const char* name;
    Variant variant;
    bool realPlay;
    bool zoomed;  // LOGOUT on the zoomed table, in front while betting is open (the phone's has none)
};

class LogoutAsks : public AsideFixture<LogoutCase> {
protected:
    [[nodiscard]] bool realPlay() const override { return GetParam().realPlay; }
    // LOGOUT tapped on the table in front; the question is up and nothing has ended yet.
    QuestionWindow& tapLogout() {
        // An open game brings the zoomed table to the front, so tableInFront() below yields that
        // table's LOGOUT instead of the main view's.
        if (GetParam().zoomed) {
            openGame(1);
        }
        Clip* logout = client->tableInFront().logout();
        EXPECT_TRUE(logout != nullptr && logout->isVisible());
        tap(logout);
        settle();
        QuestionWindow* question = client->logoutQuestion();
        EXPECT_NE(question, nullptr);
        EXPECT_TRUE(question->asking());
        // No logout request and no exit code yet: the tap on LOGOUT alone must do no more than
        // ask.
        EXPECT_EQ(requestsTo(RouletteMobile::kLogoutPage), 0u);
        EXPECT_TRUE(test.device.exitCodes.empty());
        return *question;
    }
};

TEST_P(LogoutAsks, NoKeepsTheSessionGoing) {
    QuestionWindow& question = tapLogout();
    EXPECT_EQ(question.messageText().toStdString(), "Do you want to log out? This ends your session at the table.");
    tap(question.noButton());
    settle();
    EXPECT_FALSE(question.asking());
    EXPECT_EQ(requestsTo(RouletteMobile::kLogoutPage), 0u);
    EXPECT_TRUE(test.device.exitCodes.empty());
    // The game goes on: the next game opens betting as before, and LOGOUT asks again.
    int opened = 0;
    // Set only now, after any game 1 that tapLogout() opened, so the count of 1 below stands for
    // game 2 alone.
    client->onBettingOpened = [&opened](int) { ++opened; };
    // In the zoomed case game 1 is still open and has to be played to its end before game 2 can
    // open; on the main view no game was started.
    if (GetParam().zoomed) {
        endCountdown();
        result("17");
        test.scheduler.advance(3000);
    }
    openGame(2);
    EXPECT_EQ(opened, 1);
    tap(client->tableInFront().logout());
    EXPECT_TRUE(question.asking());
}

TEST_P(LogoutAsks, YesEndsTheSessionOnce) {
    QuestionWindow& question = tapLogout();
    tap(question.yesButton());
    EXPECT_FALSE(question.asking());
    // Tapped before settle(), while the logout is still under way. A second question, a second
    // request or a second exit code would each fail one of the checks that follow.
    tap(client->tableInFront().logout());  // on its way out already: asks no more
    EXPECT_FALSE(question.asking());
    settle();
    EXPECT_EQ(requestsTo(RouletteMobile::kLogoutPage), 1u);
    EXPECT_EQ(test.device.exitCodes, std::vector<int>{0});
}

// The question lies whole on the stage, its message inside its plate, and each answer is a
// target of at least 7 mm on the variant's reference screen.
TEST_P(LogoutAsks, TheQuestionIsWholeOnTheStageWithAnswersAFingertipHits) {
    QuestionWindow& question = tapLogout();
    const double touchTarget = ReferenceScreen::pixels(7, GlobalConfig::STAGE_WIDTH);
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    const QRectF plate = question.plateArea();
    EXPECT_TRUE(stage.contains(plate));
    const PanelArea laidOut = areas().at("logoutQuestionMC");
    EXPECT_TRUE(laidOut.visible);
    // The area reported for the panel may be larger than the plate, but must not cut any of it
    // off.
    EXPECT_TRUE(QRectF(laidOut.x, laidOut.y, laidOut.width, laidOut.height).contains(plate));
    const auto* message = question.child<TextField>("window.message");
    ASSERT_NE(message, nullptr);
    // linesRect() is in the text field's own coordinates and the plate in those of the scene,
    // hence the mapping. It measures the lines of text, so a message that overflows its plate is
    // caught.
    EXPECT_TRUE(plate.contains(message->mapRectToScene(message->linesRect())));
    std::vector<QRectF> answers;
    for (const Clip* answer : {question.yesButton(), question.noButton()}) {
        const QRectF area = answer->mapRectToScene(answer->boundingRect() | answer->childrenBoundingRect());
        EXPECT_TRUE(plate.contains(area));
        EXPECT_GE(area.width(), touchTarget);
        EXPECT_GE(area.height(), touchTarget);
        answers.push_back(area);
    }
    // Index 0 is yes and 1 is no, in the order of the loop. Rectangles that merely share an edge
    // do not intersect, so adjoining answers would pass.
    EXPECT_FALSE(answers[0].intersects(answers[1]));
}

// Each of the three LogoutAsks tests runs for these 4 cases, 12 runs in all. Android appears only
// on the main view and in free play, since its zoomed table has no LOGOUT and the phone plays for
// free.
INSTANTIATE_TEST_SUITE_P(Cases, LogoutAsks,
                         testing::Values(LogoutCase{"TabletFreePlayMain", Variant::Tablet, false, false},
                                         LogoutCase{"TabletFreePlayZoomed", Variant::Tablet, false, true},
                                         LogoutCase{"TabletRealPlayMain", Variant::Tablet, true, false},
                                         LogoutCase{"AndroidFreePlayMain", Variant::Android, false, false}),
                         [](const testing::TestParamInfo<LogoutCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace roulette::test
