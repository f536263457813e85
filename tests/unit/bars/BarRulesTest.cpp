/*
 * Checks the rules behind the betting options and the task bar: when repeat and double are
 * offered, which balance is shown, and when the cashier appears. Most tests feed a table of plain
 * values to a static rule function, one row per case. The ones about current values instead fill
 * the global Balance and GlobalConfig, and hold a FreshProcess while they do so. Table rows are
 * chosen so that one condition at a time decides the result.
 */
#include "app/FreshProcess.h"
#include "games/BettingOptionsRules.h"
#include "games/GameState.h"
#include "games/TaskBarRules.h"
#include "stores/Balance.h"
#include "utilities/GlobalConfig.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace roulette {
namespace {

// Names each case of a table after its `name` field.
struct CaseName {
    // A template, so it serves any row type with a `name` member. GoogleTest needs these names to
    // be unique within a suite and made of letters, digits or underscores.
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& entry) const {
        return entry.param.name;
    }
};

TEST(BettingOptionsRulesTest, TapsActOnlyWhileChipsMayChange) {
    // States are plain integers, so the loop visits every value from 0 up to and including
    // MOBILE_LOGIN_FAILED, and a failure prints the state it happened in.
    for (int state = 0; state <= GameState::MOBILE_LOGIN_FAILED; ++state) {
        const bool expected = state == GameState::BETS_OPEN || state == GameState::BETS_CLOSING;
        EXPECT_EQ(BettingOptionsRules::tapsAct(state), expected) << state;
    }
}

// `funds` is the amount available for repeating the bet, and `opens` is the expected answer.
struct RepeatCase {
    const char* name;
    double lastBet;
    double funds;
    int state;
    bool opens;
};

class RepeatOpens : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatOpens, NeedsALastBetTheFundsCoverWhileBettingIsOpen) {
    const RepeatCase& row = GetParam();
    EXPECT_EQ(BettingOptionsRules::repeatOpens(row.lastBet, row.funds, row.state), row.opens);
}

// A last bet of 0 is refused even though 100 would cover it. Funds equal to the bet are enough (30
// and 30), while one cent less (29.99) is not. Betting that is closing still allows a repeat, but
// closed does not. NaN compares false with everything, so a rule written as "refuse when funds are
// less" would let it through; the last row pins the refusal.
INSTANTIATE_TEST_SUITE_P(Cases, RepeatOpens,
                         testing::Values(RepeatCase{"NoLastBet", 0, 100, GameState::BETS_OPEN, false},
                                         RepeatCase{"Covered", 30, 50, GameState::BETS_OPEN, true},
                                         RepeatCase{"ExactlyCovered", 30, 30, GameState::BETS_OPEN, true},
                                         RepeatCase{"CoveredAfterRounding", 0.3, 0.1 + 0.2, GameState::BETS_OPEN, true},
                                         RepeatCase{"NotCovered", 30, 29.99, GameState::BETS_OPEN, false},
                                         RepeatCase{"Closing", 30, 50, GameState::BETS_CLOSING, true},
                                         RepeatCase{"Closed", 30, 50, GameState::BETS_CLOSED, false},
                                         RepeatCase{"BeforeBetting", 30, 50, GameState::INITIALISING, false},
                                         RepeatCase{"StartScreen", 30, 50, GameState::MOBILE_STARTUP, false},
                                         RepeatCase{"FundsNotANumber", 30, std::numeric_limits<double>::quiet_NaN(),
                                                    GameState::BETS_OPEN, false}),
                         CaseName());

// `balance` and `tableMax` are separate limits, and both are compared with twice `lastBet`.
struct DoubleCase {
    const char* name;
    double lastBet;
    double balance;
    double tableMax;
    bool follows;
};

class DoubleFollowsRepeat : public testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleFollowsRepeat, NeedsBalanceAndTableMaximumForTwiceTheLastBet) {
    const DoubleCase& row = GetParam();
    EXPECT_EQ(BettingOptionsRules::doubleFollowsRepeat(row.lastBet, row.balance, row.tableMax), row.follows);
}

// Twice 30 is 60. A balance of 50 fails although the table allows 1000, and a table maximum of 50
// fails although the balance is 100, so each limit is shown to refuse on its own. Exactly 60 for
// both is accepted, so the limits are inclusive.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleFollowsRepeat,
                         testing::Values(DoubleCase{"BalanceShort", 30, 50, 1000, false},
                                         DoubleCase{"TableMaxShort", 30, 100, 50, false},
                                         DoubleCase{"BothAllow", 30, 100, 100, true},
                                         DoubleCase{"ExactlyTwice", 30, 60, 60, true},
                                         DoubleCase{"RoundedTwice", 0.15, 0.1 + 0.2, 0.3, true}),
                         CaseName());

TEST(BettingOptionsRulesTest, RepeatFundsAreTheSessionBalanceInTheRegulatedMode) {
    const FreshProcess fresh;
    pugi::xml_document doc;
    // The element named balance sits inside a root of the same name. The two amounts differ, 500
    // and 20, so each expectation shows which one was read.
    auto root = doc.append_child("balance");
    root.append_child("balance").text() = "500";
    root.append_child("session_balance").text() = "20";
    Balance::getInstance().xml(doc);
    GlobalConfig::AAMS = false;
    EXPECT_EQ(BettingOptionsRules::currentRepeatFunds(), 500);
    GlobalConfig::AAMS = true;
    EXPECT_EQ(BettingOptionsRules::currentRepeatFunds(), 20);
    // The mode changes only the funds for a repeat; the general balance stays 500 while AAMS is
    // on.
    EXPECT_EQ(BettingOptionsRules::currentBalance(), 500);
    // Switched back first, so the check after clear() reads the main balance again, which is now
    // 0.
    GlobalConfig::AAMS = false;
    Balance::getInstance().clear();
    EXPECT_EQ(BettingOptionsRules::currentRepeatFunds(), 0);
}

// The matrix is stored row by row, five entries per output channel: four weights for red, green,
// blue and alpha, then a constant offset.
TEST(BettingOptionsRulesTest, GreyFilterAveragesTheChannelsAndDimsOpacity) {
    const ColorMatrix& m = BettingOptionsRules::kGreyFilter;
    // A pure red pixel at full opacity becomes an even grey at 0.4 opacity.
    const double in[4] = {255, 0, 0, 255};
    double out[4];
    for (int row = 0; row < 4; ++row) {
        // Starts from the offset, then adds the weighted inputs. Green and blue are 0 in this
        // pixel, so their weights do not affect the result.
        out[row] = m[row * 5 + 4];
        for (int col = 0; col < 4; ++col) {
            out[row] += m[row * 5 + col] * in[col];
        }
    }
    // 84.15 is 0.33 of 255, and 102 below is 0.4 of 255. The tolerance absorbs floating-point
    // error in the products, whereas the three colour channels must match exactly to give a true
    // grey.
    EXPECT_NEAR(out[0], 84.15, 1e-9);
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(out[1], out[2]);
    EXPECT_NEAR(out[3], 102, 1e-9);
}

// `shown` is the amount the task bar should display for this balance, bet and state.
struct ShownCase {
    const char* name;
    double balance;
    double bet;
    int state;
    double shown;
};

class BalanceShown : public testing::TestWithParam<ShownCase> {};

TEST_P(BalanceShown, NetOfTheBetUntilItIsSentNeverNegative) {
    const ShownCase& row = GetParam();
    EXPECT_DOUBLE_EQ(TaskBarRules::balanceShown(row.balance, row.bet, row.state), row.shown);
}

// Until the bet is sent, 100 with a bet of 20 shows 80, even after betting has closed. From
// SENDING_BETS on, the full 100 is shown and the bet is not subtracted a second time by the
// display. The start screen also shows the full balance. A bet of 120 would give -20 and is held
// at 0.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceShown,
                         testing::Values(ShownCase{"BettingOpen", 100, 20, GameState::BETS_OPEN, 80},
                                         ShownCase{"BeforeAnyGame", 100, 20, GameState::INITIALISING, 80},
                                         ShownCase{"BetsClosedNotSent", 100, 20, GameState::BETS_CLOSED, 80},
                                         ShownCase{"Sending", 100, 20, GameState::SENDING_BETS, 100},
                                         ShownCase{"Accepted", 100, 20, GameState::BETS_ACCEPTED, 100},
                                         ShownCase{"StartScreen", 100, 20, GameState::MOBILE_STARTUP, 100},
                                         ShownCase{"BetAboveBalance", 100, 120, GameState::BETS_OPEN, 0},
                                         ShownCase{"Rounded", 0.3, 0.1, GameState::BETS_OPEN, 0.2}),
                         CaseName());

TEST(TaskBarRulesTest, BalanceAfterBetNeverNegative) {
    EXPECT_EQ(TaskBarRules::balanceAfterBet(100, 30), 70);
    EXPECT_EQ(TaskBarRules::balanceAfterBet(100, 120), 0);
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so the plain difference is a tiny negative
    // number; the result must still be exactly 0.
    EXPECT_EQ(TaskBarRules::balanceAfterBet(0.3, 0.1 + 0.2), 0);
}

TEST(TaskBarRulesTest, TitlesCarryTheCurrencyCodeWhenThereIsOne) {
    EXPECT_EQ(TaskBarRules::title("BALANCE", "EUR"), "BALANCE (EUR)");
    // The second argument is put between the brackets as it is, so a symbol works as well as a
    // code.
    EXPECT_EQ(TaskBarRules::title("TOTAL BET", "$"), "TOTAL BET ($)");
    EXPECT_EQ(TaskBarRules::title("BALANCE", ""), "BALANCE");
}

// Has no `name` field, so its suite goes without CaseName and GoogleTest numbers the cases.
struct CashierCase {
    bool freePlay;
    bool opt2;
    const char* platform;
    bool shown;
};

class CashierShown : public testing::TestWithParam<CashierCase> {};

TEST_P(CashierShown, OnlyForRealMoneyAndOnIosOnlyWithTheSwitch) {
    const CashierCase& row = GetParam();
    EXPECT_EQ(TaskBarRules::cashierShown(row.freePlay, row.opt2, row.platform), row.shown);
}

// The first three rows are free play, where the cashier stays hidden whatever the platform and
// switch. With real money, iOS follows opt2, while android and android_tab show the cashier even
// with it off.
INSTANTIATE_TEST_SUITE_P(Platforms, CashierShown,
                         testing::Values(CashierCase{true, true, "android", false},
                                         CashierCase{true, true, "iOS", false},
                                         CashierCase{true, false, "android_tab", false},
                                         CashierCase{false, false, "android", true},
                                         CashierCase{false, false, "iOS", false}, CashierCase{false, true, "iOS", true},
                                         CashierCase{false, false, "android_tab", true}));

TEST(TaskBarRulesTest, CashierReadsTheMobileSettingsSwitch) {
    const FreshProcess fresh;
    GlobalConfig::MOBILE_PLATFORM = "iOS";
    GlobalConfig::MOBILE_SETTINGS.append_child("settings").append_child("opt2").text() = "true";
    EXPECT_TRUE(TaskBarRules::currentCashierShown());
    // Changes the existing node with child(); a second append_child would add a sibling and leave
    // the first value in place. Only the lower-case "true" turns the switch on.
    GlobalConfig::MOBILE_SETTINGS.child("settings").child("opt2").text() = "TRUE";
    EXPECT_FALSE(TaskBarRules::currentCashierShown());
}

TEST(TaskBarRulesTest, DepositPageCarriesTheSiteSession) {
    // A session of letters and digits passes unchanged. In the second case &, = and # become %26,
    // %3D and %23; left raw, & would start a new parameter and # would cut the rest off as a
    // fragment.
    EXPECT_EQ(TaskBarRules::depositUrl("https://site.example", "abc123"),
              "https://site.example/Contents/Deposit/Options.aspx?TRVSessionID=abc123");
    // A session from the server cannot add a parameter to the page's address.
    EXPECT_EQ(TaskBarRules::depositUrl("https://site.example", "a&amount=9#"),
              "https://site.example/Contents/Deposit/Options.aspx?TRVSessionID=a%26amount%3D9%23");
}

}  // namespace
}  // namespace roulette
