/*
 * Checks the rules that turn raw values into what the table's panels show: limit texts and
 * payouts, the wheel frame for a number, and the entries of the game history. Most tests call
 * static functions with literal values and compare exact texts or frames. The history tests parse
 * a small XML document first and read the entries from it, or fill a single entry by hand. No test
 * leaves state behind for another, so they can run in any order.
 */
#include "tables/GameHistoryEntries.h"
#include "tables/TableLimitRows.h"
#include "tables/WheelFrames.h"

#include "platform/DocumentLoader.h"
#include "tables/BetSpotCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

namespace roulette {
namespace {

// The sign is measured in characters and not in bytes, since "€" takes three bytes in UTF-8 and
// still counts as one. The blank between sign and amount stays even when the sign is dropped,
// hence the leading blank in " 5,000". Whole amounts have no decimals, and 0.5 gets two.
TEST(TableLimitRows, OneCharacterSignIsShownAndAThreeLetterCodeIsNot) {
    EXPECT_EQ(TableLimitRows::limitText(TableLimitRows::currencySign("€"), 5000), "€ 5,000");
    EXPECT_EQ(TableLimitRows::limitText(TableLimitRows::currencySign("$"), 1), "$ 1");
    EXPECT_EQ(TableLimitRows::limitText(TableLimitRows::currencySign("EUR"), 5000), " 5,000");
    EXPECT_EQ(TableLimitRows::limitText(TableLimitRows::currencySign(""), 0.5), " 0.50");
}

TEST(TableLimitRows, ThirteenBetTypesWithTheirFixedPayouts) {
    // A set, so that a bet type listed twice would leave fewer than thirteen keys.
    std::set<std::string> keys;
    int total = 0;
    for (const TableLimitRow& row : TableLimitRows::ALL_LIMITS) {
        // The keys have to be built from the bet type, as in "trio_bet_min". Making std::string
        // objects compares the text and not the addresses of literals.
        EXPECT_EQ(std::string(row.minKey), std::string(row.betType) + "_bet_min");
        EXPECT_EQ(std::string(row.maxKey), std::string(row.betType) + "_bet_max");
        keys.insert(row.betType);
        total += row.payout;
    }
    EXPECT_EQ(keys.size(), 13u);
    EXPECT_EQ(TableLimitRows::ALL_LIMITS[0].payout, 35);
    EXPECT_EQ(TableLimitRows::ALL_LIMITS[2].betType, std::string("trio"));
    EXPECT_EQ(TableLimitRows::ALL_LIMITS[4].payout, 5);
    // The first seven terms are one row each, and the 6 is what remains for the other six rows,
    // which pay 1 each. The sum catches a changed payout in rows that are not checked one by one.
    EXPECT_EQ(total, 35 + 17 + 11 + 8 + 5 + 2 + 2 + 6);
}

TEST(WheelFrames, EveryNumberHasItsOwnFrameInWheelOrder) {
    // Two numbers sharing a frame would leave fewer than 37 entries.
    std::set<int> frames;
    for (int n = 0; n <= 36; ++n) {
        const auto frame = WheelFrames::frameOf(n);
        // Has to be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(frame);
        EXPECT_GE(*frame, 1);
        EXPECT_LE(*frame, WheelFrames::kTotalFrames);
        frames.insert(*frame);
    }
    EXPECT_EQ(frames.size(), 37u);
    // Frames count from 1, and each step along the wheel order adds kFramesPerPocket, so the
    // second pocket of the order starts at 1 + kFramesPerPocket.
    EXPECT_EQ(WheelFrames::frameOf(0), 1);
    EXPECT_EQ(WheelFrames::frameOf(BetSpotCatalogue::kWheelOrder[1]), 1 + WheelFrames::kFramesPerPocket);
    EXPECT_FALSE(WheelFrames::frameOf(37));
    EXPECT_FALSE(WheelFrames::frameOf(-1));
}

// The start is the target less 20 as long as that is at least 1: 21 gives 1 and 60 gives 40. For
// 20 it would be 0, which is no frame, so the start is counted from the end instead: 74 - 20 = 54.
TEST(WheelFrames, StartTwentyFramesBeforeOrTwentyBeforeTheEnd) {
    EXPECT_EQ(WheelFrames::startFrame(21, 74), 1);
    EXPECT_EQ(WheelFrames::startFrame(60, 74), 40);
    EXPECT_EQ(WheelFrames::startFrame(20, 74), 54);
    EXPECT_EQ(WheelFrames::startFrame(1, 74), 54);
}

TEST(WheelFrames, PocketOfTheLabelledFrameIsUnderTheMarker) {
    for (int position = 0; position < WheelFrames::kPockets; ++position) {
        const int frame = *WheelFrames::frameOf(BetSpotCatalogue::kWheelOrder[position]);
        const double top = WheelFrames::pocketAngle(position) + WheelFrames::rotationAt(frame);
        // The pocket's own angle and the turn of the wheel have to cancel out to a full circle.
        // std::fmod keeps the sign of its first argument, so 720 is added to bring a negative sum
        // above zero first.
        EXPECT_NEAR(std::fmod(top + 720.0, 360.0), 0.0, 1e-9) << position;
    }
}

TEST(GameHistoryEntries, ItemsInOrderWithTheTimeShortenedByTwoCharacters) {
    pugi::xml_document document;
    // The cut goes by length and not by format: ".0" disappears whole, while ".25" leaves its
    // point behind. A time of a single character becomes empty.
    ASSERT_TRUE(parseXml(document, R"(<gamehistory currency="EUR">)"
                                   R"(<item time="2026-12-23 16:05:01.0" amount="10" payoff="0"/>)"
                                   R"(<item time="2026-12-23 16:06:11.25" amount="2.50" payoff="90"/>)"
                                   R"(<item time="é" amount="1" payoff="1"/></gamehistory>)"));
    const GameHistoryEntries entries = GameHistoryEntries::read(document);
    EXPECT_EQ(entries.currency, "EUR");
    ASSERT_EQ(entries.items.size(), 3u);
    EXPECT_EQ(entries.items[0].time, "2026-12-23 16:05:01");
    EXPECT_EQ(entries.items[0].time.size(), 19u);
    EXPECT_EQ(entries.items[1].time, "2026-12-23 16:06:11.");
    EXPECT_EQ(entries.items[1].bet, "2.50");
    EXPECT_EQ(entries.items[1].win, "90");
    EXPECT_EQ(entries.items[2].time, "");
    EXPECT_EQ(GameHistoryEntries::shortenedTime("abcé12"), "abcé");
}

// A game's result key is its `result_id`, or its game id where the server gives none.
TEST(GameHistoryEntries, TheResultKeyIsItsOwnAttributeOrElseTheGameId) {
    // The three items cover a key of its own, the game id in its place, and neither of the two,
    // which gives an empty key and is no error.
    pugi::xml_document document;
    ASSERT_TRUE(parseXml(document, R"(<gamehistory><item game_id="815" result_id="R815"/><item game_id="816"/>)"
                                   R"(<item/></gamehistory>)"));
    const GameHistoryEntries entries = GameHistoryEntries::read(document);
    ASSERT_EQ(entries.items.size(), 3u);
    EXPECT_EQ(entries.items[0].gameId, "815");
    EXPECT_EQ(entries.items[0].resultKey, "R815");
    EXPECT_EQ(entries.items[1].resultKey, "816");
    EXPECT_EQ(entries.items[2].resultKey, "");
}

// What the window shows of an item's result and time.
struct ResultCase {
    const char* result;
    std::optional<int> number;
    bool cancelled;
};

class GameHistoryResult : public testing::TestWithParam<ResultCase> {};

// The whole text has to be a number, so "7x" and " 7" are refused although a lenient conversion
// would read 7 from both.
TEST_P(GameHistoryResult, WinningNumberOnlyFromZeroToThirtySixAndMinusOneIsCancelled) {
    GameHistoryEntry entry;
    entry.result = GetParam().result;
    EXPECT_EQ(entry.winningNumber(), GetParam().number) << GetParam().result;
    EXPECT_EQ(entry.cancelled(), GetParam().cancelled) << GetParam().result;
}

INSTANTIATE_TEST_SUITE_P(Results, GameHistoryResult,
                         testing::Values(ResultCase{"0", 0, false}, ResultCase{"36", 36, false},
                                         ResultCase{"17", 17, false}, ResultCase{"-1", std::nullopt, true},
                                         ResultCase{"37", std::nullopt, false}, ResultCase{"", std::nullopt, false},
                                         ResultCase{"7x", std::nullopt, false}, ResultCase{" 7", std::nullopt, false}));

// Without a blank the whole text is the time of day and the day is empty, so a bare "16:05:01" is
// still shown as a time.
TEST(GameHistoryEntries, TimeSplitsIntoDayAndTimeOfDayAtItsLastBlank) {
    GameHistoryEntry entry;
    entry.time = "2026-12-23 16:05:01";
    EXPECT_EQ(entry.day(), "2026-12-23");
    EXPECT_EQ(entry.timeOfDay(), "16:05:01");
    entry.time = "16:05:01";
    EXPECT_EQ(entry.day(), "");
    EXPECT_EQ(entry.timeOfDay(), "16:05:01");
    entry.time = "";
    EXPECT_EQ(entry.day(), "");
    EXPECT_EQ(entry.timeOfDay(), "");
}

// The currency is an attribute of the root element and is read whether or not there are items; an
// empty history is a valid document.
TEST(GameHistoryEntries, DocumentWithoutItemsKeepsItsCurrency) {
    pugi::xml_document document;
    ASSERT_TRUE(parseXml(document, R"(<gamehistory currency="USD"/>)"));
    const GameHistoryEntries entries = GameHistoryEntries::read(document);
    EXPECT_EQ(entries.currency, "USD");
    EXPECT_TRUE(entries.items.empty());
}

}  // namespace
}  // namespace roulette
