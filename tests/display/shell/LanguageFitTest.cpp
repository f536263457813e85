// In every language the studio serves, on both variants, every text shown is in that language
// and lies whole inside its field: the start screen's choices, the login form, the laid-out
// game screen (the game label, the task bar's titles and buttons, the betting options, the
// table's labels and buttons) and the popups the game brings up.
#include "ServedLanguage.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/BetTableArt.h"
#include "games/BlinkMarker.h"
#include "login/MobileLoginForm.h"
#include "login/StartTexts.h"
#include "net/SocketManager.h"
#include "platform/testing/FakeXmlSocket.h"
#include "ui/PopupWindow.h"
#include "utilities/DocumentEntries.h"
#include "utilities/PopupCodes.h"

#include <QTextDocument>

#include <string>
#include <vector>

namespace roulette::test {
namespace {

// The stage item and its area, for the fields that must stay on it.
struct StageArea {
    // Null means that no stage check is wanted; otherwise `area` is in this item's coordinates.
    const QGraphicsItem* stage = nullptr;
    QRectF area;
};

// Where a field's text runs past its field, as "path: text" lines.
class TextOverflow {
public:
    // Every field shown below `root`; with a stage, also a field's lines that leave its area.
    static std::vector<std::string> below(const QGraphicsItem& root, const StageArea& stage = {}) {
        // The root is passed twice: once as the item to start from and once as the fixed end of
        // the paths in the report.
        std::vector<std::string> found;
        visit(root, root, stage, true, found);
        return found;
    }
    // Every field below `root` with a text, shown or not (the buttons that come and go).
    static std::vector<std::string> allBelow(const QGraphicsItem& root) {
        // Gives no stage, so that only the fit inside the fields is judged.
        std::vector<std::string> found;
        visit(root, root, {}, false, found);
        return found;
    }

private:
    // Walks the tree depth first and stops at a field without looking at its children. Qt reports
    // an item as not visible when an ancestor is hidden, so with shownOnly a hidden root gives an
    // empty result, the same as a perfect fit. Callers have to make sure that what they check is
    // showing.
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

    // The rules are independent, so one field can add several lines to the result.
    static void check(const TextField& field, const QGraphicsItem& root, const StageArea& stage,
                      std::vector<std::string>& found) {
        // Blank fields pass, so a test that needs a text to be there must check that separately.
        if (field.text().trimmed().isEmpty())
            return;
        const QRectF lines = field.linesRect();
        const std::string where = pathOf(field, root) + ": \"" + field.text().toStdString() + "\"";
        // Allows half a unit for rounding: a field 100 wide accepts lines from -0.5 to 100.5.
        constexpr double kSlack = 0.5;
        // A field with no width of its own has nothing to run past, so it is left out of this rule
        // only.
        if (field.fieldWidth() > 0 && (lines.left() < -kSlack || lines.right() > field.fieldWidth() + kSlack)) {
            found.push_back(where + " is " + std::to_string(lines.width()) + " wide in a field of " +
                            std::to_string(field.fieldWidth()));
        }
        // A shortened label fits its field by its measurements, so the width rule would miss it;
        // the mark left on the field gives it away.
        if (field.property("cut").toBool()) {  // shortened to its first letters and ".." (a button label)
            found.push_back(where + " is cut from \"" + field.property("fullText").toString().toStdString() + "\"");
        }
        // A field that does not wrap is meant to hold one line, so a second line is reported even
        // where the width is right.
        if (!field.wordWrap() && field.textItem().document()->lineCount() > 1) {
            found.push_back(where + " breaks into lines");
        }
        if (stage.stage != nullptr &&
            !stage.area.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(field.mapRectToItem(stage.stage, lines))) {
            found.push_back(where + " leaves the stage");
        }
    }

    // Climbs from the field to the root and puts each name in front, leaving out the root's own. A
    // label "loginLbl" directly inside "loginBtn" reads "loginBtn/loginLbl".
    static std::string pathOf(const QGraphicsItem& item, const QGraphicsItem& root) {
        std::string path;
        for (const QGraphicsItem* at = &item; at != nullptr && at != &root; at = at->parentItem()) {
            path = Clip::nameOf(*at).toStdString() + (path.empty() ? "" : "/") + path;
        }
        return path;
    }
};

// Every entry begins with its own line break, so the list starts below the words that introduce it
// in the failure message.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

class LanguageFit : public ServedLanguageShell {
protected:
    // Only makes the client and leaves it at the start screen; the tests that need the game screen
    // call layOut() themselves.
    void SetUp() override { makeClient(); }

    // The game server opens a game's betting, and the panels of betting have come in.
    void openBetting() {
        // The socket must already have been opened, so this is called after layOut().
        ASSERT_NE(test.lastSocket(), nullptr);
        test.lastSocket()->acceptConnect();
        settle();
        // The game comes first and its timer second, both under the id "g1". Each message is given
        // its processing delay on the virtual clock before the next one is sent, so they are
        // handled one at a time and in this order.
        for (const char* message : {"<game id=\"g1\">1</game>", "<timer id=\"g1\">20</timer>"}) {
            test.lastSocket()->receive(message);
            test.scheduler.runPending();
            test.scheduler.advance(SocketManager::kProcessingDelay);
            test.scheduler.runPending();
        }
        // Gives the panels a second of virtual time to come in, so that they are measured in place
        // and not on the way.
        test.scheduler.advance(1000);
        ASSERT_EQ(GameState::state(), GameState::BETS_OPEN);
    }

    // The served document's text of `key`, before or after the start-up loads it.
    [[nodiscard]] QString served(const char* key) const {
        // Parses the served document afresh and does not ask Language, so the expected words do
        // not depend on the loading that is being tested.
        pugi::xml_document document;
        document.load_string(servedLanguage(GetParam().code).c_str());
        return QString::fromStdString(DocumentEntries::text(DocumentEntries::entry(document, key)));
    }

    [[nodiscard]] StageArea wholeStage() const {
        return {stage, QRectF(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT)};
    }
};

TEST_P(LanguageFit, StartScreenChoicesFitTheirButtons) {
    MobileStartup& start = client->startScreen();
    // Comparing with an empty vector, and not just testing for emptiness, makes gtest print the
    // offending fields. Only what is shown at this step counts, so the check is repeated after
    // each choice.
    EXPECT_EQ(TextOverflow::below(start, wholeStage()), std::vector<std::string>{}) << "play choice";
    start.chooseFree();
    EXPECT_EQ(TextOverflow::below(start, wholeStage()), std::vector<std::string>{}) << "table choice";
    // TextOverflow lets blank fields pass, so the descriptions are checked for text on their own.
    for (const char* version : {"social", "black", "brown"}) {
        const auto* description =
            start.child<TextField>(QStringLiteral("gameOptionsMC.") + QString::fromLatin1(version) + ".descriptionTxt");
        ASSERT_NE(description, nullptr);
        EXPECT_FALSE(description->text().isEmpty()) << version;
    }
    start.chooseReal();
    EXPECT_EQ(TextOverflow::below(start, wholeStage()), std::vector<std::string>{}) << "login";
    auto* form = start.child<MobileLoginForm>(QStringLiteral("loginFormMC"));
    ASSERT_NE(form, nullptr);
    // Pairs each field's path in the form with the key of the words it should show. This catches a
    // text left in another language, which could fit perfectly well.
    for (const auto& [name, key] :
         {std::pair{"titleTxt", "logintitle"}, std::pair{"loginTxtLabel", "loginusername"},
          std::pair{"passwordTxtLabel", "loginpassword"}, std::pair{"loginBtn.loginLbl", "loginbutton"},
          std::pair{"revealBtn.revealLbl", "loginshowpassword"},
          std::pair{"registerBtn.registerLbl", "loginregister"}}) {
        const auto* field = form->child<TextField>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->text().toStdString(), served(key).toStdString()) << name;
    }
    // Looks at hidden fields too, since the register button need not be showing at this point.
    EXPECT_EQ(TextOverflow::allBelow(*form), std::vector<std::string>{}) << "login form, register button too";
    // Empty details make the form refuse and fill its error line, a text the checks above could
    // not yet see. The form is measured once more with that line in it.
    form->setFields(QString(), QString());
    form->submit();
    EXPECT_EQ(form->errorLine().text().toStdString(), served("loginmissingdetails").toStdString());
    EXPECT_EQ(TextOverflow::below(*form, wholeStage()), std::vector<std::string>{}) << "login refused";
}

// Both tables' labels, on both layouts, in the language's words, each inside its cell; the
// table's buttons and its blinking marker in the language too, each label inside its button.
TEST_P(LanguageFit, TableLabelsAndButtonsFitTheirCells) {
    layOut();
    // Spot index and language key. The three column spots share one key, and the words for low,
    // even, odd and high each appear under two indices, such as 47 and 160 for "tableeven".
    const std::pair<int, const char*> labels[] = {
        {40, "tablecolumn"}, {41, "tablecolumn"}, {42, "tablecolumn"}, {43, "tabledozen1"}, {44, "tabledozen2"},
        {45, "tabledozen3"}, {46, "tablelow"},    {47, "tableeven"},   {50, "tableodd"},    {51, "tablehigh"},
        {160, "tableeven"},  {163, "tableodd"},   {164, "tablelow"},   {165, "tablehigh"}};
    // Two tables with two frames of fourteen labels each make 56 labels for every language and
    // variant.
    for (const BetSpots* spots : {table, zoomed}) {
        ASSERT_NE(spots, nullptr);
        for (int frame = 1; frame <= 2; ++frame) {
            for (const auto& [index, key] : labels) {
                SCOPED_TRACE(testing::Message()
                             << Clip::nameOf(*spots).toStdString() << " frame " << frame << " spot " << index);
                // These labels are shapes and not text fields, so TextOverflow would walk past
                // them. Their words are read from the "text" property and their drawn outline is
                // compared with the cell.
                const auto* label =
                    spots->art().child<ShapeClip>(QStringLiteral("frame%1.label%2").arg(frame).arg(index));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->property("text").toString().toStdString(), served(key).toStdString());
                const QRectF drawn = label->boundingRect();
                const QRectF cell = BetTableArt::labelCell(frame, index);
                // A label without any outline would have nothing to measure, so it is reported as
                // a failure of its own.
                EXPECT_FALSE(drawn.isEmpty());
                EXPECT_TRUE(cell.contains(drawn))
                    << "drawn " << drawn.width() << " x " << drawn.height() << " at " << drawn.x() << "," << drawn.y()
                    << " in a cell " << cell.width() << " x " << cell.height() << " at " << cell.x() << "," << cell.y();
            }
        }
        for (const auto& [name, key] : {std::pair{"logout", "tablelogout"}, std::pair{"trvBtn", "tablesite"}}) {
            const auto* button = spots->child<Clip>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->child<TextField>(QStringLiteral("label"))->text().toStdString(),
                      served(key).toStdString())
                << name;
            // Uses allBelow() because a button that is hidden at the moment must fit as well.
            EXPECT_EQ(TextOverflow::allBelow(*button), std::vector<std::string>{}) << name;
        }
        const auto* marker = spots->child<BlinkMarker>(QStringLiteral("gameProgressBlink"));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->text().toStdString(), served("tablegameinprogress").toStdString());
    }
}

TEST_P(LanguageFit, LaidOutScreenTextsFitTheirFields) {
    layOut();
    // No stage is given here, so the texts are held to their own fields and not to the edges of
    // the screen.
    std::vector<std::string> found = TextOverflow::below(*stage);
    EXPECT_TRUE(found.empty()) << "laid out:" << joined(found);
    // Opening the betting changes what is on the screen, so the same check is made again on the
    // texts shown now.
    openBetting();
    found = TextOverflow::below(*stage);
    EXPECT_TRUE(found.empty()) << "betting open:" << joined(found);
    for (const char* panel : {"bettingOptionsMC", "taskBarMC"}) {
        // The buttons of these two panels come and go with the state of the game; checking the
        // hidden ones here saves driving the game through each state.
        const QGraphicsItem* buttons = stage->childItem(QString::fromLatin1(panel));
        ASSERT_NE(buttons, nullptr) << panel;
        found = TextOverflow::allBelow(*buttons);
        EXPECT_TRUE(found.empty()) << panel << joined(found);
    }
}

TEST_P(LanguageFit, PopupsFitTheirWindowOnTheStage) {
    layOut();
    Language& language = Language::getInstance();
    // Title and message are language keys, while the code goes into the window as it stands.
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
        // The code is followed by a sample number, so the last case passes "2005: 123456" and the
        // line is measured at a realistic length.
        window.showError(language.getProperty(popup.title), language.getProperty(popup.message),
                         std::string(popup.code) + ": 123456");
        // Lets the window finish opening before it is measured. The two assertions that follow
        // matter because a hidden or empty window would yield no findings and pass unnoticed.
        test.scheduler.advance(1000);
        ASSERT_TRUE(window.showing());
        ASSERT_FALSE(window.messageText().isEmpty());
        const std::vector<std::string> found = TextOverflow::below(window, wholeStage());
        EXPECT_TRUE(found.empty()) << joined(found);
        // Closes the window and lets a second go by, so that the next popup starts from a closed
        // one.
        window.popupClose();
        test.scheduler.advance(1000);
    }
}

// Runs each test once for every case that servedLanguageCases() returns, so a case added there is
// covered without a change here.
INSTANTIATE_TEST_SUITE_P(ServedLanguages, LanguageFit, testing::ValuesIn(servedLanguageCases()), languageCaseName);

}  // namespace
}  // namespace roulette::test
