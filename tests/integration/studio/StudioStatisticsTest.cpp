// The statistics document, fetched over real HTTPS from a running studio and read with the
// client's own parsers: the table's last results newest first, cancelled games left out, and
// the error element for a request it refuses.

#include "StudioProcess.h"

#include "app/FreshProcess.h"
#include "support/WaitUntil.h"
#include "tables/RecentResults.h"
#include "tables/StatisticsDocument.h"

#include <pugixml.hpp>

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// One studio for the whole suite: every test only reads the table's results.
class StudioStatistics : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite. StudioStatisticsQuery inherits it, so that suite starts
    // a studio of its own after the first suite's has been torn down.
    static void SetUpTestSuite() {
        studio = new StudioProcess();
        studio->start();
        casino = new StudioProcess::Casino(*studio);
    }
    // The Casino was made from the studio and goes first. Clearing the pointers leaves the shared
    // statics ready for the next suite's setup.
    static void TearDownTestSuite() {
        delete casino;
        delete studio;
        casino = nullptr;
        studio = nullptr;
    }

    // The answer at `pathAndQuery`, parsed; fails the test when it is not well-formed XML.
    static bool fetch(pugi::xml_document& document, const QString& pathAndQuery) {
        // Status 200 is expected of refusals too: the studio reports them in the XML, so callers
        // look for the error element and not at the status.
        const auto reply = casino->get(pathAndQuery);
        EXPECT_EQ(reply.status, 200) << pathAndQuery.toStdString();
        const auto parsed = document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size()));
        EXPECT_TRUE(parsed) << pathAndQuery.toStdString() << ": " << reply.body.toStdString();
        return static_cast<bool>(parsed);
    }
    // When parsing fails the result is an empty document; the failure itself has already been
    // recorded by fetch.
    static StatisticsDocument statistics(const QString& query) {
        pugi::xml_document document;
        if (!fetch(document, QStringLiteral("/cgibin/roulette/statistics.jsp?") + query))
            return {};
        return StatisticsDocument::read(document);
    }
    // Builds the well-formed query for the usual table; the overload taking a string is for a
    // query given in full.
    static StatisticsDocument statistics(int count) {
        return statistics(QStringLiteral("table_id=%1&count=%2").arg(kTable).arg(count));
    }
    // Asks for up to 100 games, cancelled ones included, which is what the statistics are compared
    // with.
    static std::vector<RecentResult> history() {
        pugi::xml_document document;
        if (!fetch(document, QStringLiteral("/cgibin/roulette/history.jsp?count=100&table_id=") + kTable))
            return {};
        return RecentResults::read(document);
    }

    static constexpr const char* kTable = "1";
    // Static because the suite-wide setup has no test object to store them in; they are null
    // outside a running suite.
    static inline StudioProcess* studio = nullptr;
    static inline StudioProcess::Casino* casino = nullptr;
    FreshProcess fresh;
};

// The form of std::equal with both ends also compares the lengths, so a list that is merely the
// beginning of the other is not the same.
bool sameGames(const std::vector<RecentResult>& a, const std::vector<RecentResult>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RecentResult& x, const RecentResult& y) { return x.id == y.id && x.value == y.value; });
}

TEST_F(StudioStatistics, ResultsComeNewestFirstWithoutCancelledGames) {
    (void)studio->controlPost(QStringLiteral("/results"), {{QStringLiteral("results"), QJsonArray{7, 0, 36}}});
    // The results were queued as 7, 0, 36 and are played in that order, so the last one played,
    // 36, is listed first.
    const std::vector<int> scripted = {36, 0, 7};
    // Games take time to play, so the document is polled until its three newest numbers are
    // exactly these, for at most 30 seconds.
    ASSERT_TRUE(waitUntil([&] { return statistics(3).numbers() == scripted; }, 30s));

    // The cancel needs the id of a game that is open now, and the documents are read only after
    // that game has been recorded.
    const QString cancelled = studio->waitForBettingOpen();
    ASSERT_FALSE(cancelled.isEmpty());
    (void)studio->controlPost(QStringLiteral("/cancel"), {{QStringLiteral("game_id"), cancelled}});
    ASSERT_TRUE(studio->waitForGameRecorded(cancelled));
    // Histories list a game by its result key, not by the game id used for betting and cancelling,
    // so the key is what must be searched for.
    const std::string cancelledKey = studio->resultKeyOf(cancelled).toStdString();

    // The games go on: read the documents between two equal histories, so no game ended meanwhile.
    std::vector<RecentResult> games;
    StatisticsDocument all;
    StatisticsDocument two;
    bool steady = false;
    // If a game ends between the two histories, the documents may describe different moments and
    // are all read again. After 20 unsteady rounds the test fails instead of comparing them.
    for (int attempt = 0; attempt < 20 && !steady; ++attempt) {
        games = history();
        all = statistics(StatisticsDocument::kMaxCount);
        two = statistics(2);
        steady = sameGames(games, history());
    }
    ASSERT_TRUE(steady);
    ASSERT_FALSE(all.refused());

    const auto isCancelled = [&](const RecentResult& game) { return game.id == cancelledKey; };
    const auto listed = std::find_if(games.begin(), games.end(), isCancelled);
    // The cancelled game must be in the history; otherwise its absence from the statistics would
    // prove nothing.
    ASSERT_NE(listed, games.end());
    EXPECT_EQ(listed->value, RecentResult::kCancelled);
    // The studio leaves the game out itself; the client's parser would drop it as well.
    const auto raw = casino->get(QStringLiteral("/cgibin/roulette/statistics.jsp?table_id=%1&count=%2")
                                     .arg(kTable)
                                     .arg(StatisticsDocument::kMaxCount));
    EXPECT_FALSE(raw.body.contains(QByteArray::fromStdString(cancelledKey))) << raw.body.toStdString();
    EXPECT_TRUE(std::none_of(all.results.begin(), all.results.end(), isCancelled));

    // The statistics are the history less its cancelled games, in the same order.
    std::vector<RecentResult> settled = games;
    std::erase_if(settled, [](const RecentResult& game) { return game.value == RecentResult::kCancelled; });
    // This also guards the iterator arithmetic below, which steps settled.size() and then 2 places
    // from the start. The statistics may be longer, since the history stops at 100 entries and
    // cancelled games use up some of them. With six games listed and one cancelled, the first five
    // statistics entries are compared.
    ASSERT_GE(all.results.size(), std::max<std::size_t>(settled.size(), 2));
    EXPECT_TRUE(sameGames(settled, {all.results.begin(), all.results.begin() + static_cast<long>(settled.size())}));
    const std::vector<int> numbers = all.numbers();
    // Looks for 36, 0, 7 as an unbroken run anywhere in the list, since later games may have been
    // added in front of it.
    EXPECT_NE(std::search(numbers.begin(), numbers.end(), scripted.begin(), scripted.end()), numbers.end());
    // A smaller count must give the newest entries of the longer list, not some other two.
    EXPECT_TRUE(sameGames(two.results, {all.results.begin(), all.results.begin() + 2}));
}

struct Query {
    const char* name;
    const char* query;
    std::optional<std::string> errorId;  // nothing: answered with results
};

// Inherits the running studio and fetch, and adds one Query per test.
class StudioStatisticsQuery : public StudioStatistics, public ::testing::WithParamInterface<Query> {};

TEST_P(StudioStatisticsQuery, CountFromOneToAThousandOnTheTableIsAnswered) {
    const Query& q = GetParam();
    pugi::xml_document document;
    ASSERT_TRUE(fetch(document, QStringLiteral("/cgibin/roulette/statistics.jsp?") + QString::fromLatin1(q.query)));
    // Refused and answered queries share the same root element; only its content tells them apart.
    EXPECT_STREQ(document.document_element().name(), "statistics");
    const StatisticsDocument read = StatisticsDocument::read(document);
    // Comparing the optionals covers both cases: an answered query must have no error id at all, a
    // refused one exactly the listed id.
    EXPECT_EQ(read.errorId, q.errorId);
    if (!q.errorId) {
        // Only the element's presence is checked, as the number of results depends on how many
        // games have ended so far.
        EXPECT_TRUE(document.document_element().child("recentresults"));
    } else {
        EXPECT_TRUE(read.results.empty());
    }
}

// The accepted range is pinned at both ends: 1 and 1000 are answered, 0 and 1001 give 1003, as
// does a count that is missing or no whole number. A wrong or missing table gives 1004 although
// its count is valid. The names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, StudioStatisticsQuery,
    testing::Values(
        Query{"One", "table_id=1&count=1", std::nullopt}, Query{"AThousand", "table_id=1&count=1000", std::nullopt},
        Query{"CountFirst", "count=500&table_id=1", std::nullopt}, Query{"Zero", "table_id=1&count=0", "1003"},
        Query{"OverAThousand", "table_id=1&count=1001", "1003"}, Query{"Negative", "table_id=1&count=-3", "1003"},
        Query{"Word", "table_id=1&count=ten", "1003"}, Query{"Fraction", "table_id=1&count=2.5", "1003"},
        Query{"Empty", "table_id=1&count=", "1003"}, Query{"Missing", "table_id=1", "1003"},
        Query{"UnknownTable", "table_id=9&count=100", "1004"}, Query{"NoTable", "count=100", "1004"}),
    [](const testing::TestParamInfo<Query>& entry) { return std::string(entry.param.name); });

}  // namespace
}  // namespace roulette::test
