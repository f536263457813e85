/*
 * Feeds a History strip with a loaded document and with later announcements, and checks the text,
 * colour and alignment of its rows. The fixture requests the document in its constructor, so every
 * test starts with one request waiting; answer delivers the document, and updateHistory then puts
 * newer results on top. Until the document has been loaded, announcements are traced but not kept.
 * The configured address pattern and table id are static state shared with other tests and have to
 * be set before the request.
 */
#include "tables/History.h"

#include "display/TextField.h"
#include "net/XmlMessage.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

#include "PanelFixture.h"

#include <memory>

namespace roulette::test {
namespace {

// The request replaces both placeholders: #COUNT# becomes 15, the number of rows, and #TABLE_ID#
// becomes the T7 set by the fixture.
constexpr const char* kPattern = "https://studio.test/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#";
constexpr const char* kUrl = "https://studio.test/cgibin/roulette/history.jsp?count=15&table_id=T7";

// Results keep the order given, and the first one ends up in row 0. The values go in unescaped, so
// they must not contain markup characters.
std::string historyOf(const std::vector<std::pair<std::string, std::string>>& results) {
    std::string text = "<history><recentresults>";
    for (const auto& [id, value] : results) {
        text += "<result id=\"" + id + "\">" + value + "</result>";
    }
    return text + "</recentresults></history>";
}

class HistoryTest : public PanelFixture {
protected:
    HistoryTest() {
        savedPattern = Config::HISTORY_JSP_PATH;
        Config::HISTORY_JSP_PATH = kPattern;
        GlobalConfig::TABLE_ID = "T7";
        history = new History(services);
        scene.addItem(history);
        history->initialize();
        history->requestHistory();
    }
    // Puts back the shared pattern, so that the value set here does not reach tests that run later
    // in the same process.
    ~HistoryTest() override { Config::HISTORY_JSP_PATH = savedPattern; }

    [[nodiscard]] QString rowText(int i) const { return history->row(i)->text(); }
    // Read from the field's format, so this tells which colour is set and not what has been
    // painted.
    [[nodiscard]] std::uint32_t rowColour(int i) const { return history->row(i)->format().color; }
    [[nodiscard]] TextAlign rowAlign(int i) const { return history->row(i)->format().align; }

    History* history = nullptr;
    std::string savedPattern;
};

TEST_F(HistoryTest, RequestsTheCompletedAddressAndTracesIt) {
    EXPECT_EQ(history->address(), kUrl);
    // The fixture has already sent this request, so a count of one also shows that it was not sent
    // twice.
    EXPECT_EQ(platform.http.requestCount(kUrl), 1u);
    EXPECT_TRUE(traced(std::string("CALLING HISTORY JSP: ") + kUrl));
}

TEST_F(HistoryTest, FifteenRowsBelowEachOtherInsideTheStrip) {
    const QRectF strip = history->child<Clip>(QStringLiteral("bg"))->bounds();
    for (int i = 0; i < 15; ++i) {
        auto* row = history->child<TextField>(QStringLiteral("row%1").arg(i));
        ASSERT_EQ(row, history->row(i));
        // Row 0 lies at 15 and row 14 at 225. The width is 20 less than the strip because there is
        // a margin of 10 on both sides.
        EXPECT_DOUBLE_EQ(row->y(), 15 + 15 * i);
        EXPECT_DOUBLE_EQ(row->x(), strip.left() + 10);
        EXPECT_DOUBLE_EQ(row->fieldWidth(), strip.width() - 20);
    }
    // The rows are numbered 0 to 14; the first index past them gives null and no error.
    EXPECT_EQ(history->row(15), nullptr);
}

TEST_F(HistoryTest, LoadedListIsDrawnByColourAndColumn) {
    // One result for each way of drawing a row: 1 is red and stands left, 2 is black and stands
    // right, and the empty text and -1 both stand in the centre.
    answer(kUrl, historyOf({{"g1", "1"}, {"g2", "2"}, {"g3", ""}, {"g4", "-1"}}));
    EXPECT_TRUE(history->results().loaded());
    EXPECT_EQ(rowText(0), "1");
    EXPECT_EQ(rowColour(0), 0xFF0000u);
    EXPECT_EQ(rowAlign(0), TextAlign::Left);
    EXPECT_EQ(rowText(1), "2");
    EXPECT_EQ(rowColour(1), 0xFFAF32u);
    EXPECT_EQ(rowAlign(1), TextAlign::Right);
    // An empty result is a green zero; only -1 is a cancelled game.
    EXPECT_EQ(rowText(2), "0");
    EXPECT_EQ(rowColour(2), 0x00FF00u);
    EXPECT_EQ(rowAlign(2), TextAlign::Center);
    EXPECT_EQ(rowText(3), "X");
    EXPECT_EQ(rowColour(3), 0xFFFFFFu);
    EXPECT_EQ(rowAlign(3), TextAlign::Center);
    // The document has four results, so the fifth row stays blank.
    EXPECT_EQ(rowText(4), "");
    EXPECT_TRUE(history->row(0)->format().bold);
    EXPECT_EQ(history->row(0)->format().face, kTypeface);
}

TEST_F(HistoryTest, MoreThanFifteenResultsShowTheFirstFifteen) {
    std::vector<std::pair<std::string, std::string>> results;
    // Values run from 1 to 18, so row i shows i + 1. The last row shows 15, and 16 to 18 have no
    // row.
    for (int i = 0; i < 18; ++i) {
        std::string id = "g";
        id += std::to_string(i);
        results.emplace_back(id, std::to_string(i + 1));
    }
    answer(kUrl, historyOf(results));
    EXPECT_EQ(rowText(0), "1");
    EXPECT_EQ(rowText(14), "15");
}

TEST_F(HistoryTest, ResultsBeforeTheDocumentAreDropped) {
    history->updateHistory(std::string(R"(<gameresult id="early">9</gameresult>)"));
    EXPECT_TRUE(traced("HISTORY: 9"));
    answer(kUrl, historyOf({{"g1", "3"}}));
    EXPECT_EQ(rowText(0), "3");
    // A single entry proves that the early 9 was not held back and added once the document
    // arrived.
    EXPECT_EQ(history->results().entries().size(), 1u);
}

TEST_F(HistoryTest, ResultAnnouncedTwiceIsListedOnceAndPushesTheOldestOut) {
    answer(kUrl, historyOf({{"g1", "3"}, {"g2", "4"}}));
    // Only the leading number of the text is used: "26 black even" is shown as 26.
    history->updateHistory(std::string(R"(<gameresult id="g3">26 black even</gameresult>)"));
    // The game id decides what counts as a repeat. The first announcement turns 3, 4 into 26, 3;
    // the second has the same id and changes nothing. Without that check 26 would fill both rows.
    history->updateHistory(std::string(R"(<gameresult id="g3">26 black even</gameresult>)"));
    EXPECT_EQ(rowText(0), "26");
    EXPECT_EQ(rowAlign(0), TextAlign::Right);
    EXPECT_EQ(rowText(1), "3");
    EXPECT_EQ(history->results().entries().size(), 2u);
    // The list keeps its length; rows below it are left as they were.
    EXPECT_EQ(rowText(2), "");
}

TEST_F(HistoryTest, CancelledGameShowsAWhiteCrossInTheCentre) {
    answer(kUrl, historyOf({{"g1", "3"}}));
    // As the game channel hands it over: a message whose root is the element.
    auto document = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(parseXml(*document, R"(<canceled id="g2"/>)"));
    // The element has no text at all, so the cross follows from the element's name and not from a
    // value of -1 as in the document.
    history->updateHistory(XmlMessage(document));
    EXPECT_EQ(rowText(0), "X");
    EXPECT_EQ(rowColour(0), 0xFFFFFFu);
    EXPECT_EQ(rowAlign(0), TextAlign::Center);
}

TEST_F(HistoryTest, DocumentWithoutResultsCountsAsLoadedAndShowsOnlyTheLatest) {
    // An answer that can be parsed ends the loading even without a result list, so later
    // announcements are accepted.
    answer(kUrl, "<history><error id=\"5\"/></history>");
    EXPECT_TRUE(history->results().loaded());
    history->updateHistory(std::string(R"(<gameresult id="a">7</gameresult>)"));
    // The list starts with no entries and grows to one with the 7; from then on the new result
    // replaces the old one, leaving only the 0.
    history->updateHistory(std::string(R"(<gameresult id="b">0</gameresult>)"));
    EXPECT_EQ(rowText(0), "0");
    EXPECT_EQ(rowColour(0), 0x00FF00u);
    EXPECT_EQ(history->results().entries().size(), 1u);
}

TEST_F(HistoryTest, FailedDocumentIsTracedAndTheStripStaysEmpty) {
    // The loader tries again after an error, up to kAttempts times. Running the clock briefly lets
    // it send the next request; without one waiting, respond would fail the assertion.
    for (int attempt = 0; attempt < DocumentLoader::kAttempts; ++attempt) {
        ASSERT_TRUE(platform.http.respond(kUrl, FakeHttpTransport::transportError()));
        runFor(1);
    }
    EXPECT_TRUE(tracedStart("GENERIC COMMUNICATION ERROR (HISTORY): "));
    // Once loading has failed for good, announcements are dropped just as they are before the
    // document arrives.
    history->updateHistory(std::string(R"(<gameresult id="a">7</gameresult>)"));
    EXPECT_FALSE(history->results().loaded());
    EXPECT_EQ(rowText(0), "");
}

}  // namespace
}  // namespace roulette::test
