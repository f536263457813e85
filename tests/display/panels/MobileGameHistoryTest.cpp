/*
 * Drives the game history window through a fake HTTP transport and checks the title, rows and
 * scroll position it builds from the answer. A test opens the window with showHistory(), delivers
 * an XML document for kUrl, then reads the children of the window's rows clip. The fixture sets
 * the server path, user id and history path that the request address is built from, so those
 * settings and kUrl must agree. Touches go through the view in scene coordinates, and runFor()
 * lets time pass between steps.
 */
#include "tables/MobileGameHistory.h"

#include "display/TextField.h"
#include "tables/ScrollPane.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

#include "PanelFixture.h"

namespace roulette::test {
namespace {

// Equals the server path, the history path and the user id as the constructor sets them. If one
// changes without the other, the request counts for this address drop to 0.
constexpr const char* kUrl = "https://studio.test/player/audit/mobileXML.jsp?user_id=U42";

// Gives item i a stake of i + 1 with ".50" and a payoff of i * 10, so rows can be told apart:
// three items have stakes 1.50, 2.50, 3.50 and payoffs 0, 10, 20. The items carry no game id and
// no result. With 0 items only the root element and its currency remain.
std::string historyOf(int items, const std::string& time = "2026-12-23 16:05:01.0") {
    std::string text = "<gamehistory currency=\"EUR\">";
    for (int i = 0; i < items; ++i) {
        text += "<item time=\"" + time + "\" amount=\"" + std::to_string(i + 1) + ".50\" payoff=\"" +
                std::to_string(i * 10) + "\"/>";
    }
    return text + "</gamehistory>";
}

class MobileGameHistoryTest : public PanelFixture {
protected:
    MobileGameHistoryTest() {
        GlobalConfig::SERVER_PATH = "https://studio.test";
        GlobalConfig::USER_ID = "U42";
        Config::MOBILE_GAME_HISTORY_PATH = "/player/audit/mobileXML.jsp";
        window = new MobileGameHistory(services);
        // The scene owns the window from here on, so the fixture keeps a plain pointer and does
        // not delete it.
        scene.addItem(window);
        window->setPos(144, 112);
        // Hidden at the start, so that a visible window later proves showHistory() showed it.
        window->setVisible(false);
        window->initialize();
    }

    // Lists the children in the order Qt stacks them, which the tests rely on: the heading is at
    // index 0 and item n at index n. A child that is not a Clip would come out as null, and
    // callers use the pointers unchecked.
    [[nodiscard]] std::vector<Clip*> rows() const {
        std::vector<Clip*> out;
        for (QGraphicsItem* item : window->rows().childItems()) {
            out.push_back(dynamic_cast<Clip*>(item));
        }
        return out;
    }

    // Heading and item rows share one parent, so they are told apart by name.
    [[nodiscard]] int rowsNamed(const QString& name) const {
        int count = 0;
        for (Clip* row : rows()) {
            count += row->name() == name ? 1 : 0;
        }
        return count;
    }

    // The window maps the point, not the button, because the button's bounds are taken in the
    // window's coordinates.
    void closeByTap() { tap(view, window->mapToScene(window->closeButton().bounds().center())); }

    MobileGameHistory* window = nullptr;
};

TEST_F(MobileGameHistoryTest, OpeningRequestsThePlayersHistoryWithALoadingTitle) {
    window->showHistory();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title().text(), "History (loading...)");
    EXPECT_EQ(platform.http.requestCount(kUrl), 1u);
    EXPECT_TRUE(traced(std::string("HISTORY URL: ") + kUrl));
    // Comparing addresses proves the dotted name path leads to the same clip that rows() returns,
    // not to a second one.
    EXPECT_EQ(window->child<Clip>("historyContent.historyMC"), &window->rows());
    EXPECT_NE(window->child<Clip>("bg.MGameHistoryBG"), nullptr);
    EXPECT_DOUBLE_EQ(window->pane().boundingRect().width(), 440);
    EXPECT_DOUBLE_EQ(window->pane().boundingRect().height(), 718);
}

TEST_F(MobileGameHistoryTest, ItemsBecomeRowsBelowTheHeading) {
    window->showHistory();
    answer(kUrl, historyOf(3));
    EXPECT_EQ(window->title().text(), "History (EUR)");
    const std::vector<Clip*> all = rows();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->name(), "GameHistoryTitleRow");
    EXPECT_DOUBLE_EQ(all[0]->y(), 0);
    EXPECT_EQ(all[0]->child<TextField>("time")->text(), "Time");
    for (const char* column : {"game", "number", "bet", "win"}) {
        ASSERT_NE(all[0]->child<TextField>(column), nullptr) << column;
    }
    EXPECT_EQ(all[0]->child<TextField>("game")->text(), "Game No.");
    EXPECT_EQ(all[0]->child<TextField>("number")->text(), "Result");
    EXPECT_EQ(all[0]->child<TextField>("bet")->text(), "Stake");
    EXPECT_EQ(all[0]->child<TextField>("win")->text(), "Payout");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(all[n]->name(), "GameHistoryRow");
        // The heading takes the first place, so item n starts n row pitches down, a pitch being
        // the row height plus the gap. The stakes checked next show that the document's order is
        // kept.
        EXPECT_DOUBLE_EQ(all[n]->y(), n * (MobileGameHistory::kRowHeight + MobileGameHistory::kRowGap));
        EXPECT_EQ(all[n]->child<TextField>("bet")->text(), QStringLiteral("%1.50").arg(n));
        EXPECT_EQ(all[n]->child<TextField>("win")->text(), QString::number((n - 1) * 10));
    }
    // A 21-character time is shown with its first 19: the time of day over the day.
    EXPECT_EQ(all[1]->child<TextField>("time")->text(), "16:05:01");
    ASSERT_NE(all[1]->child<TextField>("day"), nullptr);
    EXPECT_EQ(all[1]->child<TextField>("day")->text(), "2026-12-23");
    EXPECT_LT(all[1]->child<TextField>("time")->y(), all[1]->child<TextField>("day")->y());
}

// Each round with its game (by the table's count where the casino gives it, else by its id), its winning number on a
// disc of its pocket's colour (or the word for a cancelled game, whose stake came back as its payout), the stake and
// the payout.
TEST_F(MobileGameHistoryTest, EveryRoundShowsItsGameWinningNumberStakeAndPayout) {
    window->showHistory();
    answer(kUrl,
           "<gamehistory currency=\"EUR\">"
           "<item time=\"2026-12-23 16:05:01.0\" amount=\"12,500.00\" payoff=\"437,500.00\""
           " game_id=\"1767571234567\" game_number=\"42\" result_id=\"R9\" result=\"36\"/>"
           "<item time=\"2026-12-23 16:04:01.0\" amount=\"5.00\" payoff=\"5.00\""
           " game_id=\"1767571234000\" result=\"-1\"/>"
           "<item time=\"2026-12-23 16:03:01.0\" amount=\"5.00\" payoff=\"0.00\""
           " game_id=\"1767571233000\" result=\"0\"/>"
           "<item time=\"2026-12-23 16:02:01.0\" amount=\"1.00\" payoff=\"0.00\"/>"
           "</gamehistory>");
    const std::vector<Clip*> all = rows();
    ASSERT_EQ(all.size(), 5u);
    // A null number means that the row must have no number field at all, which is stricter than an
    // empty text.
    struct Expected {
        const char* game;
        const char* number;
        bool disc;
        const char* stake;
        const char* payout;
    };
    // The first item has both a game number and a game id, and the number wins: 42. A result of -1
    // becomes the word without a disc, while 0 is a real pocket and gets one. The last item has
    // neither game nor result, so its game text is empty and its number field is absent.
    const Expected expected[] = {{"42", "36", true, "12,500.00", "437,500.00"},
                                 {"1767571234000", "Cancelled", false, "5.00", "5.00"},
                                 {"1767571233000", "0", true, "5.00", "0.00"},
                                 {"", nullptr, false, "1.00", "0.00"}};
    for (int i = 0; i < 4; ++i) {
        // Index 0 is the heading, hence the shift by one.
        Clip& row = *all[static_cast<std::size_t>(i) + 1];
        for (const char* column : {"game", "bet", "win"}) {
            ASSERT_NE(row.child<TextField>(column), nullptr) << column;
        }
        EXPECT_EQ(row.child<TextField>("game")->text(), expected[i].game) << i;
        auto* number = row.child<TextField>("number");
        if (expected[i].number == nullptr) {
            EXPECT_EQ(number, nullptr) << i;
        } else {
            ASSERT_NE(number, nullptr) << i;
            EXPECT_EQ(number->text(), expected[i].number) << i;
        }
        EXPECT_EQ(row.child<Clip>("disc") != nullptr, expected[i].disc) << i;
        EXPECT_EQ(row.child<TextField>("bet")->text(), expected[i].stake) << i;
        EXPECT_EQ(row.child<TextField>("win")->text(), expected[i].payout) << i;
    }
}

// With the longest values a round has, every text lies inside its row, legible, and no two run
// into each other; the winning number lies on its disc.
TEST_F(MobileGameHistoryTest, TheTextsOfARowStayInsideItAndApart) {
    window->showHistory();
    answer(kUrl,
           "<gamehistory currency=\"EUR\">"
           "<item time=\"2026-12-23 23:59:59.0\" amount=\"99,999.00\" payoff=\"999,999.00\""
           " game_id=\"1767571234567\" result=\"-1\"/>"
           "<item time=\"2026-12-23 23:59:59.0\" amount=\"99,999.00\" payoff=\"999,999.00\""
           " game_id=\"1767571234568\" result=\"28\"/></gamehistory>");
    // The heading is in this list too, so its column titles have to fit by the same rules.
    for (Clip* row : rows()) {
        const QRectF plate = row->child<Clip>("bg")->bounds();
        std::vector<std::pair<QString, QRectF>> texts;
        for (QGraphicsItem* item : row->childItems()) {
            if (auto* field = dynamic_cast<TextField*>(item)) {
                // Measures the lines of text rather than the field's box, and maps them into the
                // row's coordinates so that they compare with the plate and with each other.
                const QRectF drawn = field->mapRectToParent(field->linesRect());
                EXPECT_TRUE(plate.contains(drawn)) << field->text().toStdString();
                EXPECT_GE(field->format().size, 11) << field->text().toStdString();
                texts.emplace_back(field->text(), drawn);
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Starting at i + 1 compares a pair once and no text with itself; six texts give 15
            // pairs.
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(texts[i].second.intersects(texts[j].second))
                    << texts[i].first.toStdString() << " / " << texts[j].first.toStdString();
            }
        }
        // The cancelled round has no disc, so the check applies just where one exists.
        if (auto* disc = row->child<Clip>("disc")) {
            EXPECT_TRUE(disc->bounds().contains(
                row->child<TextField>("number")->mapRectToParent(row->child<TextField>("number")->linesRect())));
        }
    }
}

// An answer without items still counts as loaded: the currency replaces the loading title and the
// heading row is built.
TEST_F(MobileGameHistoryTest, HistoryWithoutItemsShowsTheCurrencyAndTheHeadingOnly) {
    window->showHistory();
    answer(kUrl, historyOf(0));
    EXPECT_EQ(window->title().text(), "History (EUR)");
    EXPECT_EQ(rowsNamed("GameHistoryTitleRow"), 1);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(MobileGameHistoryTest, CloseAndReopenShowsNoRowTwice) {
    window->showHistory();
    answer(kUrl, historyOf(2));
    closeByTap();
    EXPECT_FALSE(window->isVisible());
    // Closing empties the list at once. The next opening sends a new request, so old rows must not
    // be on view while it is pending.
    EXPECT_TRUE(rows().empty());
    window->showHistory();
    EXPECT_EQ(window->title().text(), "History (loading...)");
    EXPECT_EQ(platform.http.requestCount(kUrl), 2u);
    EXPECT_TRUE(rows().empty());
    answer(kUrl, historyOf(2));
    EXPECT_EQ(rowsNamed("GameHistoryTitleRow"), 1);
    EXPECT_EQ(rowsNamed("GameHistoryRow"), 2);
}

TEST_F(MobileGameHistoryTest, AnswerArrivingAfterTheWindowClosedAddsNothing) {
    window->showHistory();
    window->close();
    // The loader dropped the request; an answer the transport still delivers is ignored.
    static_cast<void>(platform.http.respond(kUrl, FakeHttpTransport::ok(historyOf(2))));
    runFor(1);
    EXPECT_TRUE(rows().empty());
    // Opening twice before the answer: the rows are built once.
    window->showHistory();
    // Both openings wait for the same answer. Rows built once are the heading plus two items, 3 in
    // all; building them per opening would give more.
    window->showHistory();
    answer(kUrl, historyOf(2));
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(MobileGameHistoryTest, FailedLoadKeepsTheLoadingTitleAndClosesAsUsual) {
    window->showHistory();
    // Uses up the loader's attempts. The assertion needs a waiting request in each round, and
    // runFor(1) lets the loader send the next one.
    for (int attempt = 0; attempt < DocumentLoader::kAttempts; ++attempt) {
        ASSERT_TRUE(platform.http.respond(kUrl, FakeHttpTransport::transportError()));
        runFor(1);
    }
    EXPECT_EQ(window->title().text(), "History (loading...)");
    EXPECT_TRUE(rows().empty());
    closeByTap();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MobileGameHistoryTest, LongHistoryScrollsByDragging) {
    window->showHistory();
    answer(kUrl, historyOf(60));
    ScrollPane& pane = window->pane();
    ASSERT_GT(pane.maxScrollY(), 0);
    const QPointF start = pane.mapToScene(QPointF(200, 500));
    press(view, start);
    drag(view, start - QPointF(0, 100));
    // The finger rests before it lifts, so the scroll ends where the drag left it instead of
    // running on as a flick.
    runFor(500);
    release(view, start - QPointF(0, 100));
    EXPECT_NEAR(pane.scrollY(), 100, 0.5);
    // Scrolling down by 100 moves the rows clip up by the same amount, hence the opposite sign.
    EXPECT_NEAR(window->rows().y(), -100, 0.5);
    // Reopening starts from the top again.
    window->close();
    window->showHistory();
    // Checked before the new answer arrives, so the return to the top does not depend on rows
    // being rebuilt.
    EXPECT_DOUBLE_EQ(pane.scrollY(), 0);
}

}  // namespace
}  // namespace roulette::test
