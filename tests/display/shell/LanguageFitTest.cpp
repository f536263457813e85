// In every language the studio serves, on both variants, every text shown lies whole inside its
// field: the start screen's choices, the laid-out game screen (the game label, the task bar's
// titles and buttons, the betting options) and the popups the game brings up.
#include "ServedLanguage.h"

#include "display/TextField.h"
#include "login/StartTexts.h"
#include "net/SocketManager.h"
#include "platform/testing/FakeXmlSocket.h"
#include "ui/PopupWindow.h"
#include "utilities/PopupCodes.h"

#include <QTextDocument>

#include <string>
#include <vector>

namespace roulette::test {
namespace {

// The stage item and its area, for the fields that must stay on it.
struct StageArea {
    const QGraphicsItem* stage = nullptr;
    QRectF area;
};

// Where a field's text runs past its field, as "path: text" lines.
class TextOverflow {
public:
    // Every field shown below `root`; with a stage, also a field's lines that leave its area.
    static std::vector<std::string> below(const QGraphicsItem& root, const StageArea& stage = {}) {
        std::vector<std::string> found;
        visit(root, root, stage, true, found);
        return found;
    }
    // Every field below `root` with a text, shown or not (the buttons that come and go).
    static std::vector<std::string> allBelow(const QGraphicsItem& root) {
        std::vector<std::string> found;
        visit(root, root, {}, false, found);
        return found;
    }

private:
    static void visit(const QGraphicsItem& item, const QGraphicsItem& root, const StageArea& stage, bool shownOnly,
                      std::vector<std::string>& found) {
        if (shownOnly && !item.isVisible())
            return;
        if (const auto* field = dynamic_cast<const TextField*>(&item); field != nullptr) {
            check(*field, root, stage, found);
            return;
        }
        for (const QGraphicsItem* child : item.childItems()) {
            visit(*child, root, stage, shownOnly, found);
        }
    }

    static void check(const TextField& field, const QGraphicsItem& root, const StageArea& stage,
                      std::vector<std::string>& found) {
        if (field.text().trimmed().isEmpty())
            return;
        const QRectF lines = field.linesRect();
        const std::string where = pathOf(field, root) + ": \"" + field.text().toStdString() + "\"";
        constexpr double kSlack = 0.5;
        if (field.fieldWidth() > 0 && (lines.left() < -kSlack || lines.right() > field.fieldWidth() + kSlack)) {
            found.push_back(where + " is " + std::to_string(lines.width()) + " wide in a field of " +
                            std::to_string(field.fieldWidth()));
        }
        if (field.property("cut").toBool()) {  // shortened to its first letters and ".." (a button label)
            found.push_back(where + " is cut from \"" + field.property("fullText").toString().toStdString() + "\"");
        }
        if (!field.wordWrap() && field.textItem().document()->lineCount() > 1) {
            found.push_back(where + " breaks into lines");
        }
        if (stage.stage != nullptr &&
            !stage.area.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(field.mapRectToItem(stage.stage, lines))) {
            found.push_back(where + " leaves the stage");
        }
    }

    static std::string pathOf(const QGraphicsItem& item, const QGraphicsItem& root) {
        std::string path;
        for (const QGraphicsItem* at = &item; at != nullptr && at != &root; at = at->parentItem()) {
            path = Clip::nameOf(*at).toStdString() + (path.empty() ? "" : "/") + path;
        }
        return path;
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

class LanguageFit : public ServedLanguageShell {
protected:
    void SetUp() override { makeClient(); }

    // The game server opens a game's betting, and the panels of betting have come in.
    void openBetting() {
        ASSERT_NE(test.lastSocket(), nullptr);
        test.lastSocket()->acceptConnect();
        settle();
        for (const char* message : {"<game id=\"g1\">1</game>", "<timer id=\"g1\">20</timer>"}) {
            test.lastSocket()->receive(message);
            test.scheduler.runPending();
            test.scheduler.advance(SocketManager::kProcessingDelay);
            test.scheduler.runPending();
        }
        test.scheduler.advance(1000);
        ASSERT_EQ(GameState::state(), GameState::BETS_OPEN);
    }

    [[nodiscard]] StageArea wholeStage() const {
        return {stage, QRectF(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT)};
    }
};

TEST_P(LanguageFit, StartScreenChoicesFitTheirButtons) {
    MobileStartup& start = client->startScreen();
    EXPECT_EQ(TextOverflow::below(start, wholeStage()), std::vector<std::string>{}) << "play choice";
    start.chooseFree();
    EXPECT_EQ(TextOverflow::below(start, wholeStage()), std::vector<std::string>{}) << "table choice";
    for (const char* version : {"social", "black", "brown"}) {
        const auto* description =
            start.child<TextField>(QStringLiteral("gameOptionsMC.") + QString::fromLatin1(version) + ".descriptionTxt");
        ASSERT_NE(description, nullptr);
        EXPECT_FALSE(description->text().isEmpty()) << version;
    }
    start.chooseReal();
    EXPECT_EQ(TextOverflow::below(start, wholeStage()), std::vector<std::string>{}) << "login";
}

TEST_P(LanguageFit, LaidOutScreenTextsFitTheirFields) {
    layOut();
    std::vector<std::string> found = TextOverflow::below(*stage);
    EXPECT_TRUE(found.empty()) << "laid out:" << joined(found);
    openBetting();
    found = TextOverflow::below(*stage);
    EXPECT_TRUE(found.empty()) << "betting open:" << joined(found);
    for (const char* panel : {"bettingOptionsMC", "taskBarMC"}) {
        const QGraphicsItem* buttons = stage->childItem(QString::fromLatin1(panel));
        ASSERT_NE(buttons, nullptr) << panel;
        found = TextOverflow::allBelow(*buttons);
        EXPECT_TRUE(found.empty()) << panel << joined(found);
    }
}

TEST_P(LanguageFit, PopupsFitTheirWindowOnTheStage) {
    layOut();
    Language& language = Language::getInstance();
    struct Shown {
        const char* title;
        const char* message;
        const char* code;
    };
    for (const Shown& popup :
         {Shown{"error", "game_cancelled", popup_codes::kGameCancelled},
          Shown{"error", "generic_communication_error", popup_codes::kCommunicationError},
          Shown{"error", "generic_placebets_error", popup_codes::kPlaceBetsError},
          Shown{"information", "lowbalance", popup_codes::kLowBalance},
          Shown{"information", "idlemessage", popup_codes::kIdlePause},
          Shown{"error", "sessionexpired", popup_codes::kSessionExpired}, Shown{"error", "error_2005", "2005"}}) {
        SCOPED_TRACE(popup.message);
        PopupWindow& window = client->popup();
        window.showError(language.getProperty(popup.title), language.getProperty(popup.message),
                         std::string(popup.code) + ": 123456");
        test.scheduler.advance(1000);
        ASSERT_TRUE(window.showing());
        ASSERT_FALSE(window.messageText().isEmpty());
        const std::vector<std::string> found = TextOverflow::below(window, wholeStage());
        EXPECT_TRUE(found.empty()) << joined(found);
        window.popupClose();
        test.scheduler.advance(1000);
    }
}

INSTANTIATE_TEST_SUITE_P(ServedLanguages, LanguageFit, testing::ValuesIn(servedLanguageCases()), languageCaseName);

}  // namespace
}  // namespace roulette::test
