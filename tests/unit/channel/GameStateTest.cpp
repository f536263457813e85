#include "app/FreshProcess.h"
#include "games/GameState.h"

#include "app/GameStateName.h"
#include "platform/EventParams.h"
#include "platform/Lifetime.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace roulette {
namespace {

// The code of every change event the state holder raised while the test ran, and the code
// read back inside the listener.
class GameStateChange : public testing::Test {
protected:
    GameStateChange() {
        GameState::getInstance().addEventListener(
            GameState::kChanged,
            [this](const EventParams& change) {
                changes.push_back(change.argAs<int>(0));
                readInListener.push_back(GameState::state());
            },
            lifetime.token());
    }
    FreshProcess fresh;
    std::vector<int> changes;
    std::vector<int> readInListener;
    Lifetime lifetime;
};

TEST_F(GameStateChange, EachChangeIsRaisedOnceAfterTheNewCodeIsStored) {
    GameState::state(GameState::BETS_OPEN);
    GameState::state(GameState::BETS_CLOSING);
    GameState::state(GameState::BETS_OPEN);
    const std::vector<int> expected{GameState::BETS_OPEN, GameState::BETS_CLOSING, GameState::BETS_OPEN};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(readInListener, expected);
}

TEST_F(GameStateChange, WritingTheCurrentCodeAgainRaisesNothing) {
    GameState::state(GameState::INITIALISING);
    GameState::state(GameState::RESULT);
    GameState::state(GameState::RESULT);
    EXPECT_EQ(changes, std::vector<int>{GameState::RESULT});
    EXPECT_EQ(GameState::state(), GameState::RESULT);
}

TEST_F(GameStateChange, ANumberNoCodeCarriesIsStoredAndRaisedAllTheSame) {
    GameState::state(42);
    EXPECT_EQ(GameState::state(), 42);
    EXPECT_EQ(changes, std::vector<int>{42});
}

struct Named {
    int number;
    const char* name;
};

// The names the observation gives the numbers: readers of the file and the other parts'
// comparisons rely on both, so a renumbered or misnamed code shows here.
constexpr Named kNamed[] = {
    {0, "INITIALISING"},
    {1, "NO_GAME"},
    {2, "BETS_OPEN"},
    {3, "WAITING_FOR_BETS"},
    {4, "PLACING_BETS"},
    {5, "BETS_CLOSING"},
    {6, "BETS_CLOSED"},
    {7, "SENDING_BETS"},
    {8, "BETS_ACCEPTED"},
    {9, "NOT_ALL_BETS_ACCEPTED"},
    {10, "BETS_REJECTED"},
    {11, "WAITING_FOR_DECISION"},
    {12, "WAITING_FOR_INSURANCE"},
    {13, "DECISION_CLOSING"},
    {14, "WAITING_FOR_CARD"},
    {15, "DEALING"},
    {16, "DEAL_HIDDEN"},
    {20, "WAITING_FOR_RESULT"},
    {21, "CANCELLED"},
    {22, "SOCKET_FAILURE"},
    {23, "RESULT"},
    {24, "GAME_OVER"},
    {51, "WHEEL_POWERED_OFF"},
    {52, "WHEEL_SWITCHED_ON"},
    {53, "NO_BALL_IN_WHEEL"},
    {54, "BALL_WRONG_DIRECTION"},
    {55, "SENSOR_BROKEN"},
    {56, "BALL_LAUNCH_FAILED_RETRYING"},
    {57, "UNDEFINED_ERROR"},
    {58, "UNKNOWN_GAME_STATE"},
    {101, "MOBILE_STARTUP"},
    {102, "MOBILE_FREE_PLAY"},
    {103, "MOBILE_REAL_PLAY"},
    {104, "MOBILE_LOGGED_IN"},
    {105, "MOBILE_LOGIN_FAILED"},
    // Numbers between and around the codes carry none.
    {-1, "UNKNOWN"},
    {17, "UNKNOWN"},
    {19, "UNKNOWN"},
    {25, "UNKNOWN"},
    {50, "UNKNOWN"},
    {59, "UNKNOWN"},
    {100, "UNKNOWN"},
    {106, "UNKNOWN"},
};

class GameStateName : public testing::TestWithParam<Named> {};

TEST_P(GameStateName, NamesTheNumber) {
    EXPECT_EQ(gameStateName(GetParam().number), GetParam().name);
    // A name leads back to its code; the word for no code is no name.
    const std::optional<int> code = gameStateCode(GetParam().name);
    if (std::string(GetParam().name) == "UNKNOWN") {
        EXPECT_FALSE(code.has_value());
    } else {
        EXPECT_EQ(code, GetParam().number);
    }
}

TEST(GameStateNames, ListsEveryCodeOnceInCodeOrderAndMatchesOnlyWholeNames) {
    const std::vector<std::string> names = gameStateNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "INITIALISING");
    EXPECT_EQ(names.back(), "MOBILE_LOGIN_FAILED");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const char* notAName : {"bets_open", "BETS_OPEN ", "BETS", ""}) {
        EXPECT_FALSE(gameStateCode(notAName).has_value()) << notAName;
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, GameStateName, testing::ValuesIn(kNamed),
                         [](const testing::TestParamInfo<Named>& param) {
                             const int number = param.param.number;
                             // Appended piece by piece: GCC 12 misreads "N" + string as an
                             // overlapping copy at -O3.
                             std::string name = number < 0 ? "Minus" : "N";
                             name += std::to_string(number < 0 ? -number : number);
                             return name;
                         });

}  // namespace
}  // namespace roulette
