#include "app/FreshProcess.h"
#include "games/GameState.h"

#include <gtest/gtest.h>

#include <set>

namespace roulette {
namespace {

struct Code {
    const char* name;
    int value;
    int expected;
};

// The published numbers: other parts compare them, and the servers' documents use them.
constexpr Code kCodes[] = {
    {"INITIALISING", GameState::INITIALISING, 0},
    {"NO_GAME", GameState::NO_GAME, 1},
    {"BETS_OPEN", GameState::BETS_OPEN, 2},
    {"WAITING_FOR_BETS", GameState::WAITING_FOR_BETS, 3},
    {"PLACING_BETS", GameState::PLACING_BETS, 4},
    {"BETS_CLOSING", GameState::BETS_CLOSING, 5},
    {"BETS_CLOSED", GameState::BETS_CLOSED, 6},
    {"SENDING_BETS", GameState::SENDING_BETS, 7},
    {"BETS_ACCEPTED", GameState::BETS_ACCEPTED, 8},
    {"NOT_ALL_BETS_ACCEPTED", GameState::NOT_ALL_BETS_ACCEPTED, 9},
    {"BETS_REJECTED", GameState::BETS_REJECTED, 10},
    {"WAITING_FOR_DECISION", GameState::WAITING_FOR_DECISION, 11},
    {"WAITING_FOR_INSURANCE", GameState::WAITING_FOR_INSURANCE, 12},
    {"DECISION_CLOSING", GameState::DECISION_CLOSING, 13},
    {"WAITING_FOR_CARD", GameState::WAITING_FOR_CARD, 14},
    {"DEALING", GameState::DEALING, 15},
    {"DEAL_HIDDEN", GameState::DEAL_HIDDEN, 16},
    {"WAITING_FOR_RESULT", GameState::WAITING_FOR_RESULT, 20},
    {"CANCELLED", GameState::CANCELLED, 21},
    {"SOCKET_FAILURE", GameState::SOCKET_FAILURE, 22},
    {"RESULT", GameState::RESULT, 23},
    {"GAME_OVER", GameState::GAME_OVER, 24},
    {"WHEEL_POWERED_OFF", GameState::WHEEL_POWERED_OFF, 51},
    {"WHEEL_SWITCHED_ON", GameState::WHEEL_SWITCHED_ON, 52},
    {"NO_BALL_IN_WHEEL", GameState::NO_BALL_IN_WHEEL, 53},
    {"BALL_WRONG_DIRECTION", GameState::BALL_WRONG_DIRECTION, 54},
    {"SENSOR_BROKEN", GameState::SENSOR_BROKEN, 55},
    {"BALL_LAUNCH_FAILED_RETRYING", GameState::BALL_LAUNCH_FAILED_RETRYING, 56},
    {"UNDEFINED_ERROR", GameState::UNDEFINED_ERROR, 57},
    {"UNKNOWN_GAME_STATE", GameState::UNKNOWN_GAME_STATE, 58},
    {"MOBILE_STARTUP", GameState::MOBILE_STARTUP, 101},
    {"MOBILE_FREE_PLAY", GameState::MOBILE_FREE_PLAY, 102},
    {"MOBILE_REAL_PLAY", GameState::MOBILE_REAL_PLAY, 103},
    {"MOBILE_LOGGED_IN", GameState::MOBILE_LOGGED_IN, 104},
    {"MOBILE_LOGIN_FAILED", GameState::MOBILE_LOGIN_FAILED, 105},
};

class GameStateCode : public ::testing::TestWithParam<Code> {};

TEST_P(GameStateCode, HasItsPublishedNumber) {
    EXPECT_EQ(GetParam().value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, GameStateCode, ::testing::ValuesIn(kCodes),
                         [](const ::testing::TestParamInfo<Code>& param) { return param.param.name; });

TEST(GameStateCodes, NoTwoCodesShareANumber) {
    std::set<int> numbers;
    for (const auto& code : kCodes) {
        EXPECT_TRUE(numbers.insert(code.value).second) << code.name;
    }
}

class GameStateValue : public ::testing::Test {
protected:
    FreshProcess fresh;
};

TEST_F(GameStateValue, StoresWhateverIsWrittenAndNothingElse) {
    GameState::state(GameState::BETS_OPEN);
    EXPECT_EQ(GameState::state(), GameState::BETS_OPEN);
    GameState::state(GameState::BETS_OPEN);
    EXPECT_EQ(GameState::state(), GameState::BETS_OPEN);
    GameState::state(42);  // no code carries 42; it is stored all the same
    EXPECT_EQ(GameState::state(), 42);
    GameState::state(GameState::MOBILE_STARTUP);
    EXPECT_EQ(GameState::state(), GameState::MOBILE_STARTUP);
}

// The comparisons the panels and the game cycle make, across the codes they meet.
TEST(GameStateOrder, BettingOpenClosedAndSentFollowTheNumbers) {
    const auto bettingOpen = [](int code) { return code >= GameState::BETS_OPEN && code < GameState::BETS_CLOSED; };
    EXPECT_TRUE(bettingOpen(GameState::BETS_OPEN));
    EXPECT_TRUE(bettingOpen(GameState::BETS_CLOSING));
    EXPECT_FALSE(bettingOpen(GameState::INITIALISING));
    EXPECT_FALSE(bettingOpen(GameState::BETS_CLOSED));
    EXPECT_FALSE(bettingOpen(GameState::MOBILE_STARTUP));
    EXPECT_GE(GameState::MOBILE_LOGIN_FAILED, GameState::BETS_CLOSED) << "start-screen codes count as closed";
    EXPECT_LT(GameState::INITIALISING, GameState::SENDING_BETS) << "initialising counts as bets not sent";
    EXPECT_LT(GameState::BETS_CLOSED, GameState::SENDING_BETS);
    EXPECT_GE(GameState::RESULT, GameState::BETS_CLOSED);
}

}  // namespace
}  // namespace roulette
