/*
 * Checks that a bot's text plan is parsed into a list of actions and that the actions of one game
 * can be picked from it. A parse returns actions and an error text together, so the tests on good
 * plans first assert that the error is empty, then the number of actions, and only then index into
 * the list. The bad-line suite puts one faulty line among good ones and expects an error naming
 * that line and no actions.
 */
#include "app/BotPlan.h"

#include <gtest/gtest.h>

namespace roulette {
namespace {

using Kind = BotPlan::Kind;

TEST(BotPlan, ReadsEveryActionWithItsGameAndLine) {
    const BotPlan::Parsed plan = BotPlan::parse(
        "# a comment\n"
        "chip 2.5\n"
        "tap bs20\n"
        "\n"
        "2: tap nb0\n"
        "repeat\ndouble\nundo\nracetrack\nzoom\nshake\nstats\n"
        "  3:wait 250  \r\n");
    ASSERT_TRUE(plan.error.empty()) << plan.error;
    // One chip, two taps, seven plain words and one wait make 11.
    ASSERT_EQ(plan.actions.size(), 11u);
    EXPECT_EQ(plan.actions[0].kind, Kind::Chip);
    EXPECT_DOUBLE_EQ(plan.actions[0].value, 2.5);
    EXPECT_EQ(plan.actions[0].line, 2);
    // Without a number before a colon the game stays empty, which forGame takes as every game.
    EXPECT_FALSE(plan.actions[0].game.has_value());
    EXPECT_EQ(plan.actions[1].kind, Kind::Tap);
    EXPECT_EQ(plan.actions[1].name, "bs20");
    EXPECT_EQ(plan.actions[2].name, "nb0");
    EXPECT_EQ(plan.actions[2].game, 2);
    EXPECT_EQ(plan.actions[2].line, 5);
    const std::vector<Kind> plain{Kind::Repeat, Kind::Double, Kind::Undo, Kind::Racetrack,
                                  Kind::Zoom,   Kind::Shake,  Kind::Stats};
    // The plain words follow the chip and the two taps, so they fill places 3 to 9.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plan.actions[3 + i].kind, plain[i]);
    }
    // The last line has blanks at both ends, no blank after the colon and a carriage return, and
    // none of these may change what is read.
    EXPECT_EQ(plan.actions[10].kind, Kind::Wait);
    EXPECT_EQ(plan.actions[10].waitMs, 250);
    EXPECT_EQ(plan.actions[10].game, 3);
}

TEST(BotPlan, ReadsCalledBetsAndTheNeighbourCount) {
    const BotPlan::Parsed plan =
        BotPlan::parse("special jeuzero\nspecial finale 0\n2: special cheval 4/7\nspecial cheval 3/0\nneighbours 9\n");
    ASSERT_TRUE(plan.error.empty()) << plan.error;
    ASSERT_EQ(plan.actions.size(), 5u);
    // The digits keep the order in which they were written: 3/0 stays 3 then 0.
    const std::vector<CalledBet> bets{{CalledBet::Kind::JeuZero},
                                      {CalledBet::Kind::FinaleEnPlein, 0},
                                      {CalledBet::Kind::FinaleACheval, 4, 7},
                                      {CalledBet::Kind::FinaleACheval, 3, 0}};
    for (std::size_t i = 0; i < bets.size(); ++i) {
        EXPECT_EQ(plan.actions[i].kind, Kind::Special) << i;
        EXPECT_EQ(plan.actions[i].special, bets[i]) << i;
    }
    EXPECT_EQ(plan.actions[2].game, 2);
    EXPECT_EQ(plan.actions[4].kind, Kind::Neighbours);
    EXPECT_EQ(plan.actions[4].count, 9);
}

TEST(BotPlan, ReadsTheFavouritesActions) {
    const BotPlan::Parsed plan = BotPlan::parse("save reds\n2: favourite Reds\n");
    ASSERT_TRUE(plan.error.empty()) << plan.error;
    ASSERT_EQ(plan.actions.size(), 2u);
    EXPECT_EQ(plan.actions[0].kind, Kind::Save);
    EXPECT_EQ(plan.actions[0].name, "reds");
    EXPECT_EQ(plan.actions[1].kind, Kind::Favourite);
    // The case of a favourite's name is kept as typed, so "reds" and "Reds" stay different texts
    // here.
    EXPECT_EQ(plan.actions[1].name, "Reds");
    EXPECT_EQ(plan.actions[1].game, 2);
}

TEST(BotPlan, ActionsOfAGameKeepPlanOrderAndSkipOtherGames) {
    const auto plan = BotPlan::parse("1:chip 5\ntap bs4\n2:tap bs5\nundo\n").actions;
    // Game 1 gets its own chip plus the tap and undo that name no game; the tap on bs5 belongs to
    // game 2 and drops out.
    const auto first = BotPlan::forGame(plan, 1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].kind, Kind::Chip);
    EXPECT_EQ(first[1].name, "bs4");
    EXPECT_EQ(first[2].kind, Kind::Undo);
    const auto third = BotPlan::forGame(plan, 3);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0].name, "bs4");
}

struct BadLine {
    const char* text;
    const char* error;  // the start of the message
};

// Holds no state of its own; each BadLine runs as a separate test.
class BotPlanErrors : public testing::TestWithParam<BadLine> {};

TEST_P(BotPlanErrors, NameTheLineAndKeepNoAction) {
    const BotPlan::Parsed plan = BotPlan::parse(std::string("chip 1\n\n") + GetParam().text + "\nundo\n");
    EXPECT_TRUE(plan.actions.empty());
    // A reverse search from position 0 can match only at the very start, so a result of 0 means
    // the error begins with this text.
    EXPECT_EQ(plan.error.rfind(std::string("line 3: ") + GetParam().error, 0), 0u) << plan.error;
}

// Several cases sit just past a limit: neighbours 0 and 10 fail where 9 is read above, and the
// refused favourite's name has 21 letters. A surplus word gives "takes nothing" after an action
// without arguments, but "too many words" after one that already has its argument.
INSTANTIATE_TEST_SUITE_P(
    Lines, BotPlanErrors,
    testing::Values(
        BadLine{"bet 5", "unknown action \"bet\""}, BadLine{"chip", "chip needs a value"},
        BadLine{"chip 0", "chip needs a value"}, BadLine{"chip -1", "chip needs a value"},
        BadLine{"chip five", "chip needs a value"}, BadLine{"tap", "tap needs a spot"},
        BadLine{"tap xx20", "tap needs a spot"}, BadLine{"tap bs", "tap needs a spot"},
        BadLine{"wait", "wait needs milliseconds"}, BadLine{"wait -5", "wait needs milliseconds"},
        BadLine{"wait 999999999", "wait needs milliseconds"}, BadLine{"undo now", "undo takes nothing"},
        BadLine{"stats 500", "stats takes nothing"}, BadLine{"tap bs1 bs2", "too many words"},
        BadLine{"0: undo", "the game before ':'"}, BadLine{"x: undo", "the game before ':'"},
        BadLine{"2:", "an action is missing"}, BadLine{"special", "special needs jeuzero"},
        BadLine{"special zero", "special needs jeuzero"}, BadLine{"special jeuzero 1", "special needs jeuzero"},
        BadLine{"special finale", "special finale needs one final digit"},
        BadLine{"special finale 10", "special finale needs one final digit"},
        BadLine{"special finale -1", "special finale needs one final digit"},
        BadLine{"special cheval 3/4", "special cheval needs two final digits side by side"},
        BadLine{"special cheval 14", "special cheval needs two final digits side by side"},
        BadLine{"special cheval 1/4 2/5", "too many words"}, BadLine{"neighbours", "neighbours needs a count"},
        BadLine{"save", "save needs a favourite's name"}, BadLine{"favourite", "favourite needs a favourite's name"},
        BadLine{"save abcdefghijklmnopqrstu", "save needs a favourite's name"},
        BadLine{"favourite my reds", "too many words"}, BadLine{"neighbours 0", "neighbours needs a count"},
        BadLine{"neighbours 10", "neighbours needs a count"}, BadLine{"neighbours two", "neighbours needs a count"},
        BadLine{"neighbours 2 3", "too many words"}));

}  // namespace
}  // namespace roulette
