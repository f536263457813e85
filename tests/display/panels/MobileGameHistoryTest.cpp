/*
 * Opens and closes the window listing a player's past games and checks the rows built from the
 * answer. Each showHistory asks the server anew, the answer turns into a heading row plus one row
 * per item, and close removes them all. Most tests therefore follow the order show, answer,
 * inspect, and some repeat it to see that no row is left over or built twice. Taps and drags go
 * through the view, so they reach the window the way real touches do.
 */
#include "tables/MobileGameHistory.h"

#include "display/TextField.h"
#include "tables/ScrollPane.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

#include "PanelFixture.h"

namespace roulette::test {
namespace {

// Put together from the server path, the history path and the user id that the fixture sets.
constexpr const char* kUrl = "https://studio.test/player/audit/mobileXML.jsp?user_id=U42";

// Item i, counted from 0, has the amount i + 1 with ".50" and the payoff i * 10, so the third item
// reads 3.50 and 20. Every row can thus be told from its neighbours.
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
    // The addresses are static settings and must be in place before a history is requested. The
    // window starts hidden, so that its visibility later is the work of showHistory.
    MobileGameHistoryTest() {
        GlobalConfig::SERVER_PATH = "https://studio.test";
        GlobalConfig::USER_ID = "U42";
        Config::MOBILE_GAME_HISTORY_PATH = "/player/audit/mobileXML.jsp";
        window = new MobileGameHistory(services);
        scene.addItem(window);
        window->setPos(144, 112);
        window->setVisible(false);
        window->initialize();
    }

    // Qt returns children in stacking order, which for siblings of equal height is the order they
    // were added. That is why the heading can be expected at index 0.
    [[nodiscard]] std::vector<Clip*> rows() const {
        std::vector<Clip*> out;
        for (QGraphicsItem* item : window->rows().childItems()) {
            out.push_back(dynamic_cast<Clip*>(item));
        }
        return out;
    }

    [[nodiscard]] int rowsNamed(const QString& name) const {
        int count = 0;
        for (Clip* row : rows()) {
            count += row->name() == name ? 1 : 0;
        }
        return count;
    }

    // The button's bounds are read in the window's coordinates, so the window does the mapping to
    // the scene.
    void closeByTap() { tap(view, window->mapToScene(window->closeButton().bounds().center())); }

    MobileGameHistory* window = nullptr;
};

TEST_F(MobileGameHistoryTest, OpeningRequestsThePlayersHistoryWithALoadingTitle) {
    window->showHistory();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title().text(), "History (loading...)");
    EXPECT_EQ(platform.http.requestCount(kUrl), 1u);
    EXPECT_TRUE(traced(std::string("HISTORY URL: ") + kUrl));
    // The dotted path walks down through named children and must end at the very object that
    // rows() returns.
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
    // Three items and the heading.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->name(), "GameHistoryTitleRow");
    EXPECT_DOUBLE_EQ(all[0]->y(), 0);
    EXPECT_EQ(all[0]->child<TextField>("time")->text(), "Time");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(all[n]->name(), "GameHistoryRow");
        // The heading takes the place of row 0, so item n starts n full steps of height and gap
        // further down.
        EXPECT_DOUBLE_EQ(all[n]->y(), n * (MobileGameHistory::kRowHeight + MobileGameHistory::kRowGap));
        EXPECT_EQ(all[n]->child<TextField>("bet")->text(), QStringLiteral("%1.50").arg(n));
        EXPECT_EQ(all[n]->child<TextField>("win")->text(), QString::number((n - 1) * 10));
    }
    // A 21-character time is shown with its first 19.
    EXPECT_EQ(all[1]->child<TextField>("time")->text(), "2026-12-23 16:05:01");
}

TEST_F(MobileGameHistoryTest, HistoryWithoutItemsShowsTheCurrencyAndTheHeadingOnly) {
    window->showHistory();
    // The currency belongs to the root element, so the title can be completed even when there are
    // no items.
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
    EXPECT_TRUE(rows().empty());
    window->showHistory();
    EXPECT_EQ(window->title().text(), "History (loading...)");
    // Nothing is kept from the first opening: the second one sends its own request, and the rows
    // stay empty until that is answered.
    EXPECT_EQ(platform.http.requestCount(kUrl), 2u);
    EXPECT_TRUE(rows().empty());
    answer(kUrl, historyOf(2));
    EXPECT_EQ(rowsNamed("GameHistoryTitleRow"), 1);
    EXPECT_EQ(rowsNamed("GameHistoryRow"), 2);
}

TEST_F(MobileGameHistoryTest, AnswerArrivingAfterTheWindowClosedAddsNothing) {
    window->showHistory();
    // Closing comes while the request is still waiting, so the answer below finds no window to
    // fill.
    window->close();
    // The loader dropped the request; an answer the transport still delivers is ignored.
    static_cast<void>(platform.http.respond(kUrl, FakeHttpTransport::ok(historyOf(2))));
    runFor(1);
    EXPECT_TRUE(rows().empty());
    // Opening twice before the answer: the rows are built once.
    window->showHistory();
    window->showHistory();
    answer(kUrl, historyOf(2));
    // One heading and two items. Were each of the two openings to build its own rows, there would
    // be six.
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(MobileGameHistoryTest, FailedLoadKeepsTheLoadingTitleAndClosesAsUsual) {
    window->showHistory();
    // All attempts have to fail before the loader gives up; the short run after each lets it send
    // the next one.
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
    // Without content taller than the pane, the drag below would have nothing to move.
    ASSERT_GT(pane.maxScrollY(), 0);
    const QPointF start = pane.mapToScene(QPointF(200, 500));
    press(view, start);
    drag(view, start - QPointF(0, 100));
    // The finger rests before it lifts, so that the release does not end a moving stroke.
    runFor(500);
    release(view, start - QPointF(0, 100));
    EXPECT_NEAR(pane.scrollY(), 100, 0.5);
    // Scrolling down moves the content up: a scroll position of 100 puts the rows at -100.
    EXPECT_NEAR(window->rows().y(), -100, 0.5);
    // Reopening starts from the top again.
    window->close();
    window->showHistory();
    EXPECT_DOUBLE_EQ(pane.scrollY(), 0);
}

}  // namespace
}  // namespace roulette::test
