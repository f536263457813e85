/*
 * Drives a popup on a real graphics scene and checks its title, message, close event, touch
 * blocking and layout. The fixture puts a tappable clip the size of the stage under the popup and
 * records the popup's close events by name in one list. A test shows a popup, closes it by a call
 * or a touch, then compares the list and the tap count. The stage size is a global setting, and
 * the expected window positions are worked out from it.
 */
#include "platform/EventNames.h"
#include "ui/PopupWindow.h"

#include "app/FreshProcess.h"
#include "display/ShapeClip.h"
#include "display/StageTestSupport.h"
#include "display/TextField.h"
#include "display/base/PointerEvents.h"
#include "ui/Language.h"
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
    // MOBILE is read when a popup is shown, not when it is built: the mobile test turns it on
    // after this constructor has run and still gets the scaled layout.
    PopupWindowTest() {
        GlobalConfig::STAGE_WIDTH = 768;
        GlobalConfig::STAGE_HEIGHT = 1024;
        GlobalConfig::MOBILE = false;
        test::showAtDesignScale(view);

        below = new ShapeClip;
        QPainterPath all;
        all.addRect(0, 0, 768, 1024);
        below->addPath(all, Qt::green);
        below->onTap = [this](Clip&) { ++tapsBelow; };
        // The clip goes in before the popup because items with equal z stack in insertion order,
        // which leaves the popup on top. The scene owns both items, so the raw pointers are not
        // deleted here.
        scene.addItem(below);
        popup = new PopupWindow(Language::getInstance());
        scene.addItem(popup);
        // A caller can choose the name of the close event, so the default name and the tests' own
        // "Custom" feed the same list.
        popup->addEventListener(events::kPopupClosed, [this](const EventParams& e) { closed.push_back(e.type); });
        popup->addEventListener("Custom", [this](const EventParams& e) { closed.push_back(e.type); });
    }
    // Gives null when the window has no such part; the message box test relies on that.
    [[nodiscard]] Clip* part(const char* path) const { return popup->child<Clip>(QString("window.") + path); }
    // The centre is taken in the clip's own coordinates and then mapped, so it holds whatever the
    // window's position or scale.
    [[nodiscard]] static QPointF centreOf(const Clip& clip) {
        return clip.mapToScene(clip.childrenBoundingRect().center());
    }
    [[nodiscard]] QPointF okCentre() const { return centreOf(*part("okBtn")); }

    FreshProcess fresh;
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    ShapeClip* below;
    PopupWindow* popup;
    int tapsBelow = 0;
    std::vector<std::string> closed;
};

TEST_F(PopupWindowTest, TitleCarriesTheCodeOrMinusOne) {
    popup->showInfo("Information (#id#)", "Low balance");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->title(), "Information (-1)");
    // The code replaces every #id# in the title, and a popup shown without a code gets -1.
    popup->showError("Error (#id#) #id#", "No connection", "7002: 815");
    EXPECT_EQ(popup->title(), "Error (7002: 815) 7002: 815");
    EXPECT_EQ(popup->messageText(), "No connection");
}

TEST_F(PopupWindowTest, ReplacingAPopupSendsOneCloseEventAndLeavesOnePopup) {
    popup->showError("Error (#id#)", "first", "1");
    popup->showError("Error (#id#)", "second", "2");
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
    // Counting direct children by name also finds hidden ones, so a leftover message from the
    // first popup would make this 2.
    for (QGraphicsItem* item : popup->child<Clip>("window")->childItems()) {
        messages += Clip::nameOf(*item) == "message" ? 1 : 0;
    }
    EXPECT_EQ(messages, 1);
}

TEST_F(PopupWindowTest, CloseWithNothingShownSendsNothing) {
    popup->popupClose();
    EXPECT_TRUE(closed.empty());
    popup->showError("Error", "shown");
    popup->popupClose();
    popup->popupClose();
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PopupWindowTest, EmptyMessageShowsNothingButKeepsTheCloseEventName) {
    // The name is stored although nothing is shown. generateWindow takes no event name, so the
    // window built below closes under "Custom".
    popup->showError("Error", "", "", "Custom");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(popup->closeEventName(), "Custom");
    popup->generateWindow("Error", "built directly", "", 0xFF0000, 0x810000);
    popup->popupClose();
    EXPECT_EQ(closed, std::vector<std::string>{"Custom"});
}

TEST_F(PopupWindowTest, ReplacedPopupClosesUnderTheNameStoredLast) {
    popup->showError("Error", "first");
    // The new name is stored before the old popup is closed, so the first popup, shown under the
    // default name, goes out as "Custom".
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
    // okCentre() looks the button up again, so the window's parts must outlive the close. The
    // release alone must not count as a tap below.
    test::release(view, okCentre());
    EXPECT_EQ(tapsBelow, 0);
    // The same point that was blocked above now gets through, which shows that the popup was what
    // stopped it.
    test::tap(view, QPointF(20, 20));
    EXPECT_EQ(tapsBelow, 1);
}

TEST_F(PopupWindowTest, PressingTheCloseButtonCloses) {
    popup->showInfo("Information", "Idle");
    test::press(view, centreOf(*part("Close")));
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(PopupWindowTest, LayoutFollowsTheFrameRules) {
    popup->showError("Error", "A message");
    auto* message = popup->child<TextField>("window.message");
    ASSERT_NE(message, nullptr);
    EXPECT_DOUBLE_EQ(message->x(), 6);
    EXPECT_DOUBLE_EQ(message->y(), 28);
    EXPECT_DOUBLE_EQ(popup->frameWidth(), 330);
    EXPECT_DOUBLE_EQ(popup->frameHeight(), message->textHeight() + 60);
    auto* ok = part("okBtn");
    // The button's right edge sits 10 inside the 320 wide text area that starts at 6, so at 316.
    EXPECT_NEAR(ok->x() + ok->width(), 6 + 320 - 10, 1e-9);
    EXPECT_NEAR(ok->y(), 28 + message->textHeight() + 5, 1e-9);
    auto* window = popup->child<Clip>("window");
    EXPECT_DOUBLE_EQ(window->scale(), 1);
    EXPECT_DOUBLE_EQ(window->x(), (768 - 330) / 2.0);
    EXPECT_DOUBLE_EQ(window->y(), (1024 - popup->frameHeight()) / 2);
}

TEST_F(PopupWindowTest, MobileLayoutScalesByOneAndAHalfAndCentres) {
    GlobalConfig::MOBILE = true;
    popup->showError("Error", "A message");
    auto* window = popup->child<Clip>("window");
    EXPECT_DOUBLE_EQ(window->scale(), 1.5);
    // The scaled width is 495, so the window starts at 136.5; centring the unscaled 330 would give
    // 219.
    EXPECT_DOUBLE_EQ(window->x(), (768 - 330 * 1.5) / 2);
    EXPECT_DOUBLE_EQ(window->y(), (1024 - popup->frameHeight() * 1.5) / 2);
}

TEST_F(PopupWindowTest, MissingOkTextGivesAnUnlabelledButtonThatStillCloses) {
    pugi::xml_document texts;
    texts.load_string("<language><error>Error</error></language>");
    // These texts hold no OK entry, so the label exists but stays empty, and closing must not
    // depend on it.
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
    // The close button is made but hidden, while the OK button and the header are not made at all.
    EXPECT_FALSE(part("Close")->isVisible());
    EXPECT_EQ(part("okBtn"), nullptr);
    EXPECT_EQ(part("header"), nullptr);
    auto* message = popup->child<TextField>("window.message");
    EXPECT_EQ(message->format().color, 0xFFFF00u);
    EXPECT_DOUBLE_EQ(popup->frameWidth(), 160);
    test::tap(view, QPointF(20, 20));
    EXPECT_TRUE(popup->showing());
    popup->popupClose();
    EXPECT_EQ(closed.size(), 1u);
}

}  // namespace
}  // namespace roulette
