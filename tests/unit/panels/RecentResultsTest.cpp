/*
 * Exercises the list of recent results from both of its sources: the history document that fills
 * it and the single announcements that arrive later. Loading has to come first, because an
 * announcement before it is refused and forgotten. After that a new result goes to the front and
 * pushes the oldest out, so the list keeps the length the document gave it, or one if that was
 * empty. The helpers build XML from plain values and turn the list back into numbers, so that most
 * tests compare short vectors. The last cases check how a value is shown.
 */
#include "tables/RecentResults.h"

#include "platform/DocumentLoader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace roulette {
namespace {

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so can't stand in a
// function that returns a document. A parse failure is reported with the text, and the test goes
// on with whatever document is left.
pugi::xml_document parsed(const std::string& text) {
    pugi::xml_document document;
    EXPECT_TRUE(parseXml(document, text)) << text;
    return document;
}

// Puts ids and values in unescaped, so they must hold no XML markup. The order of the pairs is the
// order in the document, newest first.
std::string historyOf(const std::vector<std::pair<std::string, std::string>>& results) {
    std::string text = "<history><recentresults>";
    for (const auto& [id, value] : results) {
        text += "<result id=\"" + id + "\">" + value + "</result>";
    }
    return text + "</recentresults></history>";
}

std::vector<int> values(const RecentResults& list) {
    std::vector<int> out;
    for (const RecentResult& entry : list.entries()) {
        out.push_back(entry.value);
    }
    return out;
}

bool announce(RecentResults& list, const std::string& element) {
    // The element is a handle into this document, so the document needs a name to live through the
    // call. It is gone once the helper returns, and the tests read the list after that.
    const pugi::xml_document document = parsed(element);
    return list.announce(document.document_element());
}

TEST(RecentResults, AddressNamesTheCountAndEveryTableIdOccurrence) {
    // No count is passed, so the default of 15 fills #COUNT#. Both #TABLE_ID# places must change,
    // not just the first.
    EXPECT_EQ(RecentResults::address("https://h/history.jsp?count=#COUNT#&t=#TABLE_ID#&again=#TABLE_ID#", "7"),
              "https://h/history.jsp?count=15&t=7&again=7");
}

TEST(RecentResults, DocumentIsReadInOrderWithEmptyTextAsZeroAndMinusOneAsCancelled) {
    RecentResults list;
    list.load(parsed(historyOf({{"g1", "17"}, {"g2", ""}, {"g3", "-1"}, {"g4", " 32 "}})));
    EXPECT_TRUE(list.loaded());
    EXPECT_EQ(values(list), (std::vector<int>{17, 0, -1, 32}));
    EXPECT_EQ(list.entries()[0].id, "g1");
}

TEST(RecentResults, ResultsThatNameNoPocketAreLeftOutOfTheDocument) {
    RecentResults list;
    // "abc" is no number, 37 is past the last pocket and -2 is below the -1 that marks a cancelled
    // game. Leaving them out does not disturb the valid entry after them.
    list.load(parsed(historyOf({{"g1", "abc"}, {"g2", "37"}, {"g3", "-2"}, {"g4", "5"}})));
    EXPECT_EQ(values(list), (std::vector<int>{5}));
}

TEST(RecentResults, MoreThanFifteenResultsShowOnlyTheFirstFifteen) {
    std::vector<std::pair<std::string, std::string>> results;
    for (int i = 0; i < 20; ++i) {
        std::string id = "g";
        id += std::to_string(i);
        results.emplace_back(id, std::to_string(i));
    }
    RecentResults list;
    list.load(parsed(historyOf(results)));
    // The limit applies to what is shown: all 20 entries stay in the list.
    EXPECT_EQ(list.entries().size(), 20u);
    EXPECT_EQ(list.shownCount(), 15u);
}

TEST(RecentResults, NothingIsAddedBeforeTheDocumentAndLaterAnnouncementsAreNotQueued) {
    RecentResults list;
    EXPECT_FALSE(announce(list, R"(<gameresult id="g9">4</gameresult>)"));
    list.load(parsed(historyOf({{"g1", "1"}})));
    EXPECT_EQ(values(list), (std::vector<int>{1}));
}

TEST(RecentResults, ResultAnnouncedTwiceIsListedOnce) {
    RecentResults list;
    list.load(parsed(historyOf({{"g1", "1"}, {"g2", "2"}})));
    EXPECT_TRUE(announce(list, R"(<gameresult id="g3">3</gameresult>)"));
    EXPECT_FALSE(announce(list, R"(<gameresult id="g3">3</gameresult>)"));
    // The first announcement turns 1, 2 into 3, 1 because the length stays at two. Had the
    // repeated id been entered as well, the list would read 3, 3.
    EXPECT_EQ(values(list), (std::vector<int>{3, 1}));
}

TEST(RecentResults, NewEntryPushesTheOldestOutAndAnEmptyListGrowsToOne) {
    RecentResults list;
    // An error document still counts as loaded, with no entries. Without that, the announcements
    // below would be refused as too early.
    list.load(parsed("<error><id>12</id></error>"));
    EXPECT_TRUE(list.loaded());
    EXPECT_TRUE(list.entries().empty());
    EXPECT_TRUE(announce(list, R"(<gameresult id="a">7</gameresult>)"));
    EXPECT_TRUE(announce(list, R"(<gameresult id="b">8</gameresult>)"));
    // The length went from zero to one with 7, and from then on it is fixed, so 8 replaces 7.
    EXPECT_EQ(values(list), (std::vector<int>{8}));
}

// An announcement and what should come of it. The value is compared just for elements that are
// entered; the 0 in the refused cases is a filler.
struct AnnouncedCase {
    const char* element;
    bool entered;
    int value;
};

class RecentResultsAnnounced : public testing::TestWithParam<AnnouncedCase> {};

TEST_P(RecentResultsAnnounced, LeadingNumberOrCancelled) {
    RecentResults list;
    list.load(parsed(historyOf({{"old", "5"}})));
    EXPECT_EQ(announce(list, GetParam().element), GetParam().entered);
    if (GetParam().entered) {
        EXPECT_EQ(list.entries().front().value, GetParam().value);
        // The one old entry was pushed out, so the size is still one.
        EXPECT_EQ(list.entries().size(), 1u);
    } else {
        EXPECT_EQ(values(list), (std::vector<int>{5}));
    }
    // Reads the same element without a list, to show that the static reader and the list agree on
    // what is accepted.
    const pugi::xml_document element = parsed(GetParam().element);
    const std::optional<RecentResult> read = RecentResults::announced(element.document_element());
    ASSERT_EQ(read.has_value(), GetParam().entered);
    if (read) {
        EXPECT_EQ(read->id, "n");
        EXPECT_EQ(read->value, GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, RecentResultsAnnounced,
                         testing::Values(AnnouncedCase{R"(<gameresult id="n">17</gameresult>)", true, 17},
                                         AnnouncedCase{R"(<gameresult id="n">26 black even</gameresult>)", true, 26},
                                         AnnouncedCase{R"(<canceled id="n"/>)", true, -1},
                                         AnnouncedCase{R"(<gameresult id="n">0</gameresult>)", true, 0},
                                         AnnouncedCase{R"(<gameresult id="n">40</gameresult>)", false, 0},
                                         AnnouncedCase{R"(<gameresult id="n">seventeen</gameresult>)", false, 0}));

// Red pockets stand left, black ones right, and zero and a cancelled game share the centre but
// differ in colour and text.
struct LookCase {
    int value;
    const char* text;
    std::uint32_t color;
    ResultColumn column;
};

class RecentResultsLook : public testing::TestWithParam<LookCase> {};

TEST_P(RecentResultsLook, ColourAndColumnFollowThePocket) {
    const ResultLook look = RecentResults::look(GetParam().value);
    EXPECT_EQ(look.text, GetParam().text);
    EXPECT_EQ(look.color, GetParam().color);
    EXPECT_EQ(look.column, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(Values, RecentResultsLook,
                         testing::Values(LookCase{1, "1", 0xFF0000, ResultColumn::Left},
                                         LookCase{36, "36", 0xFF0000, ResultColumn::Left},
                                         LookCase{2, "2", 0xFFAF32, ResultColumn::Right},
                                         LookCase{0, "0", 0x00FF00, ResultColumn::Centre},
                                         LookCase{-1, "X", 0xFFFFFF, ResultColumn::Centre}));

}  // namespace
}  // namespace roulette
