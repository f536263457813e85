/*
 * Checks how a statistics answer becomes either a list of results or a refusal, and how that list
 * feeds the statistics rules. A table of literal documents goes through the reader, which must
 * give ids and numbers newest first, or an error id with nothing else. The later tests follow the
 * path of an open panel: build the request address, read the document, hand its numbers to the
 * rules, then fold in results announced one by one.
 */
#include "tables/StatisticsDocument.h"

#include "app/FreshProcess.h"
#include "platform/DocumentLoader.h"
#include "tables/StatisticsRules.h"
#include "utilities/Config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace roulette {
namespace {

// Answers of the studio, as captured from its statistics and history documents.
constexpr const char* kThreeResults =
    R"(<statistics><recentresults><result id="1798152227387">36</result><result id="1798152226385">0</result>)"
    R"(<result id="1798152225383">7</result></recentresults></statistics>)";
// The three results above with a cancelled game in front. The reader drops the -1, so both
// documents must give the same ids and numbers; the recent results list, by contrast, keeps a
// cancelled game as an entry.
constexpr const char* kWithCancelledGame =
    R"(<history><recentresults><result id="1798152228389">-1</result><result id="1798152227387">36</result>)"
    R"(<result id="1798152226385">0</result><result id="1798152225383">7</result></recentresults></history>)";
constexpr const char* kNoResults = "<statistics><recentresults/></statistics>";
constexpr const char* kBadCount = R"(<statistics><error id="1003"/></statistics>)";
constexpr const char* kUnknownTable = R"(<statistics><error id="1004"/></statistics>)";

// One document with its expected reading. The optional separates a document without an error from
// one whose error element has no id. ids and numbers run in parallel, one pair for each result
// kept.
struct DocumentCase {
    const char* name;
    const char* text;
    std::optional<std::string> errorId;
    std::vector<std::string> ids;
    std::vector<int> numbers;
};

class StatisticsDocumentRead : public testing::TestWithParam<DocumentCase> {
protected:
    // googletest builds a new fixture object for each case, so this is constructed before the test
    // body and destroyed after it.
    FreshProcess fresh;
};

TEST_P(StatisticsDocumentRead, GivesResultsNewestFirstOrTheErrorId) {
    const DocumentCase& c = GetParam();
    pugi::xml_document document;
    ASSERT_TRUE(parseXml(document, c.text));
    const StatisticsDocument read = StatisticsDocument::read(document);
    EXPECT_EQ(read.errorId, c.errorId);
    // A refusal depends on the error being present, not on its text, so an error without an id
    // refuses too.
    EXPECT_EQ(read.refused(), c.errorId.has_value());
    std::vector<std::string> ids;
    for (const RecentResult& result : read.results) {
        ids.push_back(result.id);
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(read.numbers(), c.numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Captured, StatisticsDocumentRead,
    testing::Values(DocumentCase{"ThreeResults",
                                 kThreeResults,
                                 std::nullopt,
                                 {"1798152227387", "1798152226385", "1798152225383"},
                                 {36, 0, 7}},
                    DocumentCase{"CancelledGameIsNoResult",
                                 kWithCancelledGame,
                                 std::nullopt,
                                 {"1798152227387", "1798152226385", "1798152225383"},
                                 {36, 0, 7}},
                    DocumentCase{"NoResults", kNoResults, std::nullopt, {}, {}},
                    DocumentCase{"CountRefused", kBadCount, "1003", {}, {}},
                    DocumentCase{"TableRefused", kUnknownTable, "1004", {}, {}},
                    DocumentCase{"ErrorWithoutId",
                                 "<statistics><error/><recentresults><result id=\"g\">5</result></recentresults>"
                                 "</statistics>",
                                 "",
                                 {},
                                 {}},
                    DocumentCase{"ResultsThatNameNoPocketAreLeftOut",
                                 R"(<statistics><recentresults><result id="a">37</result><result id="b"> 12 </result>)"
                                 R"(<result id="c">x</result><result id="d"></result></recentresults></statistics>)",
                                 std::nullopt,
                                 {"b", "d"},
                                 {12, 0}}),
    [](const testing::TestParamInfo<DocumentCase>& entry) { return std::string(entry.param.name); });

class StatisticsFromDocument : public testing::Test {
protected:
    FreshProcess fresh;
};

TEST_F(StatisticsFromDocument, AddressAsksForTheTableAndTheCount) {
    // The placeholders are filled by name, so this path may put the table before the count. The
    // long window is passed explicitly in place of the default count.
    EXPECT_EQ(RecentResults::address(Config::STATISTICS_JSP_PATH, "1", StatisticsRules::kLongWindow),
              "/cgibin/roulette/statistics.jsp?table_id=1&count=500");
}

TEST_F(StatisticsFromDocument, TheRulesTakeTheDocumentAndFoldInALaterResult) {
    pugi::xml_document document;
    ASSERT_TRUE(parseXml(document, kWithCancelledGame));
    StatisticsRules rules(StatisticsDocument::read(document).numbers(), StatisticsRules::kShortWindow);
    EXPECT_EQ(rules.size(), 3);
    // The numbers are 36, 0, 7, so two results are newer than the 7.
    EXPECT_EQ(rules.resultsSince(7), 2);
    // Announced while the panel is open: a result folds in, a cancelled game does not.
    pugi::xml_document cancelled;
    ASSERT_TRUE(parseXml(cancelled, R"(<canceled id="g5"/>)"));
    // A cancelled game reads as a value of -1, which the rules refuse; there is a value to
    // dereference even here.
    EXPECT_FALSE(rules.add(RecentResults::announced(cancelled.document_element())->value));
    pugi::xml_document result;
    ASSERT_TRUE(parseXml(result, R"(<gameresult id="g6">7 red odd</gameresult>)"));
    EXPECT_TRUE(rules.add(RecentResults::announced(result.document_element())->value));
    // The window is now 7, 36, 0, 7. The 7 counts twice, and 0 comes before 36 because ties go by
    // number.
    EXPECT_EQ(rules.hottest(), (std::vector<NumberCount>{{7, 2}, {0, 1}, {36, 1}}));
    EXPECT_EQ(rules.resultsSince(7), 0);
    EXPECT_EQ(rules.resultsSince(36), 1);
    // One zero in four results.
    EXPECT_DOUBLE_EQ(rules.share(Share::Zero).percent, 25.0);
}

}  // namespace
}  // namespace roulette
