/*
 * Runs the statistics window against a document of 120 known results and checks its counts, tiles,
 * bars and error line. Opening requests the document, its answer creates the rules object that
 * does the counting, and toggling between 100 and 500 recounts the same results without a new
 * request. Announced games are merged in by id, both while the window is open and while the
 * document is loading, but not while it is closed. Until a document has been accepted, and after a
 * failure, rules() is null and no tile is shown.
 */
#include "tables/MobileStatistics.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

#include "PanelFixture.h"

#include <pugixml.hpp>

#include <utility>

namespace roulette::test {
namespace {

// The count is 500 whichever window is on show, because the short one is cut from the same
// document.
constexpr const char* kUrl = "https://studio.test/cgibin/roulette/statistics.jsp?table_id=t5&count=500";

// 120 results, newest first: "17 17 5 32 0" twenty times (ids r0 to r99), then 36 twenty times.
std::string knownDocument() {
    // Index 0 is the newest result. Among the first 100 each place in the cycle comes up 20 times,
    // so 17 has 40 and 5, 32 and 0 have 20 each. A window of 100 ends at r99, a 0, and holds no
    // 36.
    constexpr int kCycle[] = {17, 17, 5, 32, 0};
    std::string text = "<statistics><recentresults>";
    for (int i = 0; i < 120; ++i) {
        const int number = i < 100 ? kCycle[i % 5] : 36;
        text += "<result id=\"r" + std::to_string(i) + "\">" + std::to_string(number) + "</result>";
    }
    return text + "</recentresults></statistics>";
}

// The colour word is the same for every number, even for the black 17, so the tests can rely on
// the number alone.
std::string announcement(const std::string& id, int number) {
    return "<gameresult id=\"" + id + "\">" + std::to_string(number) + " RED</gameresult>";
}

class MobileStatisticsTest : public PanelFixture {
protected:
    MobileStatisticsTest() {
        GlobalConfig::TABLE_ID = "t5";
        Config::STATISTICS_JSP_PATH =
            "https://studio.test/cgibin/roulette/statistics.jsp?table_id=#TABLE_ID#&count=#COUNT#";
        window = new MobileStatistics(services);
        scene.addItem(window);
        window->setPos(144, 112);
        window->setVisible(false);
        window->initialize();
        // The callback writes into the fixture, which therefore has to outlive every tap on a
        // tile.
        window->onNumberPicked = [this](int number) { picked.push_back(number); };
    }

    // The document is destroyed on return, so the window has to take the id and number out of the
    // element during the call, even when it can count them only later.
    void announce(const std::string& id, int number) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(announcement(id, number).c_str()));
        window->updateStatistics(document.document_element());
    }

    // A clip's bounds are in its parent's coordinates, so the parent maps them to the scene.
    // Mapping through the clip itself would add its position twice.
    void tapOn(const Clip& clip) { tap(view, clip.parentItem()->mapToScene(clip.bounds().center())); }

    // "number count since" of each tile shown in a list.
    [[nodiscard]] std::vector<std::string> tiles(Clip* (MobileStatistics::*tile)(int) const) const {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i) {
            // The argument is a pointer to a member function, so one loop serves both the hot and
            // the cold list.
            const Clip* one = (window->*tile)(i);
            // Unused tiles are hidden and not removed. Skipping them lets the result be shorter
            // than five, as for the hot numbers of the short window.
            if (one->isVisible()) {
                out.push_back((one->child<TextField>("number")->text() + " | " +
                               one->child<TextField>("count")->text() + " | " + one->child<TextField>("since")->text())
                                  .toStdString());
            }
        }
        return out;
    }

    [[nodiscard]] std::string percent(const char* share) const {
        return window->bar(QString::fromLatin1(share))->child<TextField>("percent")->text().toStdString();
    }
    // Measures the shape that is drawn, so a bar can be compared with its printed percentage.
    [[nodiscard]] double fillWidth(const char* share) const {
        return window->bar(QString::fromLatin1(share))->child<ShapeClip>("fill")->boundingRect().width();
    }

    MobileStatistics* window = nullptr;
    std::vector<int> picked;
};

TEST_F(MobileStatisticsTest, OpeningRequestsTheLast500ResultsWithALoadingLine) {
    window->showStatistics();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(platform.http.requestCount(kUrl), 1u);
    EXPECT_TRUE(traced(std::string("STATISTICS URL: ") + kUrl));
    EXPECT_EQ(window->status().text(), "Loading...");
    EXPECT_EQ(window->title().text(), "Roulette Statistics");
    // Nothing has been answered yet, so there is nothing to count and the tiles stay hidden.
    EXPECT_EQ(window->rules(), nullptr);
    EXPECT_FALSE(window->hotTile(0)->isVisible());
    // Touch targets of at least 48 units, the size a phone needs.
    for (const Clip* target : {&window->closeButton(), window->toggle(100), window->toggle(500), window->hotTile(0)}) {
        // Mapped to the scene so that any scaling by the parents is included in the size.
        const QRectF area = target->parentItem()->mapRectToScene(target->bounds());
        EXPECT_GE(area.width(), 48) << target->name().toStdString();
        EXPECT_GE(area.height(), 48) << target->name().toStdString();
    }
}

// The input is the window size; the rest is the expected text. Shares left out of the list are
// simply not checked for that case.
struct WindowCase {
    int window;
    std::vector<std::string> hot;
    std::vector<std::string> cold;
    std::vector<std::pair<const char*, const char*>> shares;
    const char* status;
};

class MobileStatisticsWindows : public MobileStatisticsTest, public testing::WithParamInterface<WindowCase> {};

// The toggle is tapped on the screen; the short window is the newest 100 of the same document.
TEST_P(MobileStatisticsWindows, ShowTheHotAndColdNumbersAndTheSharesOfTheWindow) {
    const WindowCase& expected = GetParam();
    window->showStatistics();
    answer(kUrl, knownDocument());
    // The other toggle is tapped first, so that the second tap has to change the window whichever
    // size was on show at the start.
    tapOn(*window->toggle(expected.window == 100 ? 500 : 100));
    tapOn(*window->toggle(expected.window));
    EXPECT_EQ(window->shownWindow(), expected.window);
    EXPECT_EQ(window->status().text().toStdString(), expected.status);
    EXPECT_EQ(tiles(&MobileStatistics::hotTile), expected.hot);
    EXPECT_EQ(tiles(&MobileStatistics::coldTile), expected.cold);
    for (const auto& [share, text] : expected.shares) {
        EXPECT_EQ(percent(share), text) << share;
    }
    // The bars are drawn to scale: a share of 40 % fills 40 % of the track.
    EXPECT_NEAR(fillWidth("black"), MobileStatistics::kBarWidth * (expected.window == 100 ? 0.4 : 40.0 / 120), 0.5);
    // None of 17, 5, 32, 0 and 36 stands in the first column, so the bar must have no width, not
    // even a minimal one.
    EXPECT_DOUBLE_EQ(fillWidth("column1"), 0);
}

// "Since" is the number of newer results: 36 first appears at index 100. Equal counts are ordered
// by number, and numbers that never came up are cold but not hot, which leaves four hot ones in
// the short window. The cold list skips 5 because it did come up. Zero is neither even nor low:
// the 20 even results are the 32s, and the 60 low ones are forty 17s and twenty 5s. Red in the
// long window is 5, 32 and 36, so 60 of 120.
INSTANTIATE_TEST_SUITE_P(
    Toggle, MobileStatisticsWindows,
    testing::Values(WindowCase{100,
                               {"17 | 40 times | since: 0", "0 | 20 times | since: 4", "5 | 20 times | since: 2",
                                "32 | 20 times | since: 3"},
                               {"1 | 0 times | since: -", "2 | 0 times | since: -", "3 | 0 times | since: -",
                                "4 | 0 times | since: -", "6 | 0 times | since: -"},
                               {{"red", "40.0% (40)"},
                                {"black", "40.0% (40)"},
                                {"zero", "20.0% (20)"},
                                {"odd", "60.0% (60)"},
                                {"even", "20.0% (20)"},
                                {"low", "60.0% (60)"},
                                {"high", "20.0% (20)"},
                                {"dozen1", "20.0% (20)"},
                                {"dozen2", "40.0% (40)"},
                                {"dozen3", "20.0% (20)"},
                                {"column1", "0.0% (0)"},
                                {"column2", "80.0% (80)"},
                                {"column3", "0.0% (0)"}},
                               "Over the last 100 results"},
                    WindowCase{500,
                               {"17 | 40 times | since: 0", "0 | 20 times | since: 4", "5 | 20 times | since: 2",
                                "32 | 20 times | since: 3", "36 | 20 times | since: 100"},
                               {"1 | 0 times | since: -", "2 | 0 times | since: -", "3 | 0 times | since: -",
                                "4 | 0 times | since: -", "6 | 0 times | since: -"},
                               {{"red", "50.0% (60)"},
                                {"black", "33.3% (40)"},
                                {"zero", "16.7% (20)"},
                                {"even", "33.3% (40)"},
                                {"high", "33.3% (40)"},
                                {"dozen3", "33.3% (40)"},
                                {"column3", "16.7% (20)"}},
                               "Over the last 120 results"}));

TEST_F(MobileStatisticsTest, AResultArrivingWhileOpenIsFoldedInOnce) {
    window->showStatistics();
    answer(kUrl, knownDocument());
    announce("g1", 36);
    announce("g1", 36);  // the same game again
    announce("r0", 17);  // a game the document already counts
    // In the last 100 the 36 comes in and the oldest, a 0, goes out.
    EXPECT_EQ(window->rules()->count(36), 1);
    EXPECT_EQ(window->rules()->count(0), 19);
    EXPECT_EQ(window->rules()->count(17), 40);
    EXPECT_EQ(percent("red"), "41.0% (41)");
    // The new 36 lies in front of the latest 17, so its distance grows from 0 to 1.
    EXPECT_EQ(tiles(&MobileStatistics::hotTile).front(), "17 | 40 times | since: 1");
    window->showWindow(500);
    // The long window is not full, so the new result is added without pushing one out: 61 red of
    // 121 gives 50.4 %.
    EXPECT_EQ(window->rules()->size(), 121);
    EXPECT_EQ(percent("red"), "50.4% (61)");
}

TEST_F(MobileStatisticsTest, AResultArrivingWhileLoadingCountsOnlyWhenTheDocumentLacksIt) {
    window->showStatistics();
    // Both announcements are held until the answer comes and then compared by id. r0 is found in
    // the document and dropped; g1 is not, and is placed in front as the newest result.
    announce("r0", 17);  // already in the document that is on its way
    announce("g1", 36);  // newer than the document
    answer(kUrl, knownDocument());
    window->showWindow(500);
    EXPECT_EQ(window->rules()->size(), 121);
    EXPECT_EQ(window->rules()->count(17), 40);
    // Twenty from the document and the one announced.
    EXPECT_EQ(window->rules()->count(36), 21);
    EXPECT_EQ(window->rules()->resultsSince(36), 0);
}

TEST_F(MobileStatisticsTest, ResultsWhileClosedAreNotCountedAndReopeningStartsAfresh) {
    window->showStatistics();
    answer(kUrl, knownDocument());
    tapOn(window->closeButton());
    EXPECT_FALSE(window->isVisible());
    announce("g1", 36);
    window->showStatistics();
    EXPECT_EQ(platform.http.requestCount(kUrl), 2u);
    // The old counts are gone as soon as the window opens again, before the new answer is there.
    EXPECT_EQ(window->rules(), nullptr);
    answer(kUrl, knownDocument());
    // Taken over the short window, in which the document has no 36 of its own, so a single one
    // would have to be g1.
    EXPECT_EQ(window->rules()->count(36), 0);
}

TEST_F(MobileStatisticsTest, ARefusedOrFailedDocumentShowsAnErrorLineAndNothingElse) {
    // A refusal is a well-formed answer holding an error element and is not retried, while a
    // transport error takes all attempts. Going through both in one test also shows that the
    // window can be opened again after a failure.
    for (const bool refused : {true, false}) {
        window->showStatistics();
        if (refused) {
            answer(kUrl, R"(<statistics><error id="1004"/></statistics>)");
        } else {
            for (int attempt = 0; attempt < DocumentLoader::kAttempts; ++attempt) {
                ASSERT_TRUE(platform.http.respond(kUrl, FakeHttpTransport::transportError()));
                runFor(1);
            }
        }
        EXPECT_EQ(window->status().text(), "The statistics are not available at the moment.") << refused;
        EXPECT_EQ(window->rules(), nullptr);
        EXPECT_TRUE(tiles(&MobileStatistics::hotTile).empty());
        EXPECT_TRUE(tiles(&MobileStatistics::coldTile).empty());
        EXPECT_EQ(percent("red"), "");
        // With no document loaded, neither a new result nor a change of window may start
        // statistics from a single game.
        announce("g1", 36);
        tapOn(*window->toggle(500));
        EXPECT_EQ(window->rules(), nullptr);
        tapOn(window->closeButton());
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(traced("STATISTICS: refused, error 1004"));
    // The next opening loads as usual.
    window->showStatistics();
    answer(kUrl, knownDocument());
    EXPECT_EQ(window->rules()->count(17), 40);
}

TEST_F(MobileStatisticsTest, ATappedNumberIsPicked) {
    window->showStatistics();
    answer(kUrl, knownDocument());
    tapOn(*window->hotTile(0));
    // The fifth cold tile is 6 and not 5, since 5 occurs in the document.
    tapOn(*window->coldTile(4));
    EXPECT_EQ(picked, (std::vector<int>{17, 6}));
}

}  // namespace
}  // namespace roulette::test
