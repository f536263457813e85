/*
 * Shows popups on a real graphics view, touches them with simulated presses, and checks what is
 * visible, which texts appear and which close events come out. The fixture lays a stage-wide
 * tappable shape under the popup and collects close event types in one list, so a test can see
 * both touches that got through and the order and number of closings. A derived, parameterised
 * fixture repeats the layout checks on a tablet and a phone stage. Parts are looked up by child
 * name, so renaming a part of the window breaks these tests.
 */
#include "platform/EventNames.h"
#include "ui/PopupWindow.h"

#include "app/FreshProcess.h"
#include "display/ShapeClip.h"
#include "display/StageTestSupport.h"
#include "display/TextField.h"
#include "display/base/PointerEvents.h"
#include "ui/Language.h"
#include "ui/ReferenceScreen.h"
#include "utilities/GlobalConfig.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette {
namespace {

// A stage with a button below the popup, so a test can tell whether a touch got through.
class PopupWindowTest : public testing::Test {
protected:
    PopupWindowTest() {
        GlobalConfig::STAGE_WIDTH = 768;
        GlobalConfig::STAGE_HEIGHT = 1024;
        GlobalConfig::MOBILE = false;
        test::showAtDesignScale(view);

        // The scene takes ownership of both items when they are added, so the raw pointers need no
        // delete and are valid as long as the scene lives.
        below = new ShapeClip;
        QPainterPath all;
        all.addRect(0, 0, 768, 1024);
        below->addPath(all, Qt::green);
        below->onTap = [this](Clip&) { ++tapsBelow; };
        scene.addItem(below);
        popup = new PopupWindow(Language::getInstance());
        // Added after the shape, and siblings with equal z-values stack in insertion order, so the
        // popup lies on top and gets touches first.
        scene.addItem(popup);
        // Both listeners feed the same list. A popup closed under a name other than these two
        // would leave no entry, so a test with a new name needs its own listener.
        popup->addEventListener(events::kPopupClosed, [this](const EventParams& e) { closed.push_back(e.type); });
        popup->addEventListener("Custom", [this](const EventParams& e) { closed.push_back(e.type); });
    }
    // Returns null when the window has no such part; the tests use this to tell a part that was
    // never built from one that is only hidden.
    [[nodiscard]] Clip* part(const char* path) const { return popup->child<Clip>(QString("window.") + path); }
    // Uses the children's bounds, not the clip's own, so the point falls on the drawn contents of
    // a button made of child items.
    [[nodiscard]] static QPointF centreOf(const Clip& clip) {
        return clip.mapToScene(clip.childrenBoundingRect().center());
    }
    [[nodiscard]] QPointF okCentre() const { return centreOf(*part("okBtn")); }

    // Members are built in this order and destroyed in reverse, so this one exists before the
    // scene and its items and outlives them. The view likewise goes before the scene it shows.
    FreshProcess fresh;
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    ShapeClip* below;
    PopupWindow* popup;
    int tapsBelow = 0;
    std::vector<std::string> closed;
};

TEST_F(PopupWindowTest, TitleCarriesTheCodeOrMinusOne) {
    // No code is passed, so the placeholder becomes -1.
    popup->showInfo("Information (#id#)", "Low balance");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->title(), "Information (-1)");
    // Both placeholders are filled, not just the first one.
    popup->showError("Error (#id#) #id#", "No connection", "7002: 815");
    EXPECT_EQ(popup->title(), "Error (7002: 815) 7002: 815");
    EXPECT_EQ(popup->messageText(), "No connection");
}

TEST_F(PopupWindowTest, ReplacingAPopupSendsOneCloseEventAndLeavesOnePopup) {
    popup->showError("Error (#id#)", "first", "1");
    popup->showError("Error (#id#)", "second", "2");
    // The one event belongs to the first popup, closed to make room; the second is still open and
    // has sent nothing.
    EXPECT_EQ(closed, std::vector<std::string>{"PopupClosed"});
    EXPECT_TRUE(popup->showing());
    EXPECT_EQ(popup->messageText(), "second");
    int visibleWindows = 0;
    for (QGraphicsItem* item : popup->childItems()) {
        if (Clip::nameOf(*item) == "window" && item->isVisible()) {
            ++visibleWindows;
        }
    }
    EXPECT_EQ(visibleWindows, 1);
    // The parts of the first popup are gone, not only hidden.
    int messages = 0;
    for (QGraphicsItem* item : popup->child<Clip>("window")->childItems()) {
        messages += Clip::nameOf(*item) == "message" ? 1 : 0;
    }
    EXPECT_EQ(messages, 1);
}

TEST_F(PopupWindowTest, CloseWithNothingShownSendsNothing) {
    // Closing is a no-op while nothing is shown, so callers need not check first. The same holds
    // for the second of the two closes below, which is why one event is counted.
    popup->popupClose();
    EXPECT_TRUE(closed.empty());
    popup->showError("Error", "shown");
    popup->popupClose();
    popup->popupClose();
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PopupWindowTest, EmptyMessageShowsNothingButKeepsTheCloseEventName) {
    // The empty message stops the popup from opening, but the event name has been stored by then
    // and stays in force for the next window.
    popup->showError("Error", "", "", "Custom");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(popup->closeEventName(), "Custom");
    // Passes no event name, so the close below goes out under the "Custom" left by the refused
    // popup.
    popup->generateWindow("Error", "built directly", "", 0xFF0000, 0x810000);
    popup->popupClose();
    EXPECT_EQ(closed, std::vector<std::string>{"Custom"});
}

TEST_F(PopupWindowTest, ReplacedPopupClosesUnderTheNameStoredLast) {
    popup->showError("Error", "first");
    // The new name is stored before the old popup is closed. The first popup, opened with the
    // default name, therefore reports "Custom", and "PopupClosed" is never sent.
    popup->showInfo("Information", "second", "", "Custom");
    EXPECT_EQ(closed, std::vector<std::string>{"Custom"});
}

TEST_F(PopupWindowTest, PressingOkClosesAndTheBackdropBlocksTouchesBelow) {
    popup->showError("Error (#id#)", "Something went wrong", "1004");
    test::tap(view, QPointF(20, 20));  // outside the window, on the backdrop
    EXPECT_EQ(tapsBelow, 0);
    EXPECT_TRUE(popup->showing());

    test::press(view, okCentre());  // a press is enough
    EXPECT_EQ(closed, std::vector<std::string>{"PopupClosed"});
    EXPECT_FALSE(popup->isVisible());
    // The popup is already gone when the finger lifts; this release must not count as a tap on the
    // shape now exposed.
    test::release(view, okCentre());
    EXPECT_EQ(tapsBelow, 0);
    // The same point as the first tap now reaches the shape, which proves that the earlier zero
    // came from the backdrop and not from a tap that missed.
    test::tap(view, QPointF(20, 20));
    EXPECT_EQ(tapsBelow, 1);
}

TEST_F(PopupWindowTest, PressingTheCloseButtonCloses) {
    popup->showInfo("Information", "Idle");
    test::press(view, centreOf(*part("Close")));
    EXPECT_EQ(closed.size(), 1u);
}

// The code is the title's reference: beside the title's words, smaller and muted, never
// the message; the title as a whole keeps it where the language's text puts it.
TEST_F(PopupWindowTest, TheCodeReadsAsAReferenceBesideTheTitle) {
    popup->showError("Error (#id#)", "The game could not be loaded.", "7005: 29");
    EXPECT_EQ(popup->title(), "Error (7005: 29)");
    auto* words = popup->child<TextField>("window.title");
    auto* reference = popup->child<TextField>("window.reference");
    ASSERT_NE(words, nullptr);
    ASSERT_NE(reference, nullptr);
    // The title is drawn in two fields split before the bracket, while title() still gives them
    // back as one text.
    EXPECT_EQ(words->text(), "Error");
    EXPECT_EQ(reference->text(), "(7005: 29)");
    EXPECT_LT(reference->format().size, words->format().size);
    EXPECT_FALSE(reference->format().bold);
    // The reference may start no further left than the end of the words, so the two never overlap.
    EXPECT_GE(reference->x(), words->x() + words->textWidth());
    EXPECT_EQ(popup->messageText(), "The game could not be loaded.");
    // A title without a code shows no reference.
    popup->showInfo("Information", "Nothing to add");
    // Null, not hidden: the new window is built without the field.
    EXPECT_EQ(popup->child<TextField>("window.reference"), nullptr);
}

struct Stage {
    const char* name;
    double width;
    double height;
    double pixelsPerMillimetre;  // of the variant's reference screen
};

class PopupOnStage : public PopupWindowTest, public testing::WithParamInterface<Stage> {
protected:
    // Runs after the base constructor, so the popup already exists when the stage size changes.
    // The window must take its measures when it is shown, not when the popup is made.
    void SetUp() override {
        GlobalConfig::STAGE_WIDTH = GetParam().width;
        GlobalConfig::STAGE_HEIGHT = GetParam().height;
        GlobalConfig::MOBILE = true;
    }
    // Joins the clip's own bounds with those of its children, since a part may draw itself, hold
    // children or do both.
    [[nodiscard]] QRectF onStage(const char* path) const {
        const Clip* clip = part(path);
        return clip->mapRectToScene(clip->boundingRect() | clip->childrenBoundingRect());
    }
};

// On both stages: the window fits the stage whole, opaque, its message and OK inside it, the
// OK button at least 9 mm tall and three times as wide, the close button at least 7 mm.
TEST_P(PopupOnStage, FitsTheStageOpaqueWithThumbSizedTargets) {
    popup->showError("Error (#id#)", "The connection to the game was lost. Tap OK to try again; your bets are kept.",
                     "7002: 815");
    const QRectF stage(0, 0, GetParam().width, GetParam().height);
    const QRectF window = onStage("bg");
    EXPECT_TRUE(stage.contains(window)) << window.x() << "," << window.y() << " " << window.width();
    for (const char* inside : {"message", "okBtn", "Close", "title", "reference"}) {
        EXPECT_TRUE(window.contains(onStage(inside))) << inside;
    }
    const auto* message = popup->child<TextField>("window.message");
    // The longest line must end within the field, so the text has wrapped instead of running out
    // of the window.
    EXPECT_LE(message->linesRect().right(), message->fieldWidth());
    EXPECT_FALSE(onStage("message").intersects(onStage("okBtn")));

    const double millimetre = GetParam().pixelsPerMillimetre;
    EXPECT_GE(onStage("okBtn").height(), 9 * millimetre);
    // Three times the 9 mm height, so at least 27 mm wide on the reference screen.
    EXPECT_GE(onStage("okBtn").width(), 3 * 9 * millimetre);
    EXPECT_GE(onStage("Close").height(), 7 * millimetre);
    EXPECT_GE(message->format().size, 18);

    auto* background = popup->child<ShapeClip>("window.bg");
    EXPECT_DOUBLE_EQ(background->opacity(), 1);
    // The window has to fit by its layout; shrinking it by scale would make the text and the
    // buttons too small.
    EXPECT_DOUBLE_EQ(popup->child<Clip>("window")->scale(), 1);
    const QPointF middle = window.center();
    EXPECT_DOUBLE_EQ(middle.x(), stage.center().x());
    EXPECT_DOUBLE_EQ(middle.y(), stage.center().y());
}

// The tablet's 768-pixel stage on a 9.7-inch 4:3 screen, the phone's 480-pixel stage on a
// 4-inch 480 × 800 screen.
INSTANTIATE_TEST_SUITE_P(Variants, PopupOnStage,
                         testing::Values(Stage{"tablet", 768, 1024, ReferenceScreen::pixelsPerMillimetre(768)},
                                         Stage{"phone", 480, 800, ReferenceScreen::pixelsPerMillimetre(480)}),
                         [](const testing::TestParamInfo<Stage>& stage) { return std::string(stage.param.name); });

TEST_F(PopupWindowTest, MissingOkTextGivesAnUnlabelledButtonThatStillCloses) {
    // The document loaded here has an error text only, so looking up the OK text finds nothing.
    pugi::xml_document texts;
    texts.load_string("<language><error>Error</error></language>");
    Language::getInstance().xml(texts);
    popup->showError("Error", "No OK text");
    auto* label = popup->child<TextField>("window.okBtn.label");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().isEmpty());
    test::press(view, okCentre());
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(PopupWindowTest, MessageBoxHasNoButtonsAndClosesOnlyThroughPopupClose) {
    popup->generateSimpleWindow("Please wait");
    EXPECT_TRUE(popup->showing());
    // The close button exists but is hidden, whereas the OK button and the header below are not
    // built at all.
    EXPECT_FALSE(part("Close")->isVisible());
    EXPECT_EQ(part("okBtn"), nullptr);
    EXPECT_EQ(part("header"), nullptr);
    EXPECT_DOUBLE_EQ(popup->child<ShapeClip>("window.bg")->opacity(), 1);
    test::tap(view, QPointF(20, 20));
    EXPECT_TRUE(popup->showing());
    popup->popupClose();
    EXPECT_EQ(closed.size(), 1u);
}

}  // namespace
}  // namespace roulette
