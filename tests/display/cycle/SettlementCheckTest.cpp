// A game settled on the screen against the balance the casino reports after it: a casino that
// paid as for another result is shown to the player and logged remotely; an exact balance, or
// a difference that something else can account for, shows nothing.
#include "display/cycle/CycleFixture.h"

#include "utilities/PopupCodes.h"

namespace roulette::test {
namespace {

struct SettlementCase {
    const char* name;
    const char* placeBetsBalance;  // the casino's balance after the stakes of 10 (from 100)
    const char* result;
    const char* casinoBalance;  // the balance loaded when the winnings are shown
    bool flagged;
};

void PrintTo(const SettlementCase& c, std::ostream* out) {
    *out << c.name;
}

class SettlementCheckCycle : public CycleFixture, public testing::WithParamInterface<SettlementCase> {
protected:
    // Game 7 with 5 on straight 17 and 5 on red, taken by the casino: 17 pays 180, a red number
    // 10, any other number nothing. The balance loaded from then on is `casinoBalance`.
    void betOnGame7(const std::string& placeBetsBalance, const std::string& casinoBalance) {
        documents[kPlaceBets] = "<placebets><balance>" + placeBetsBalance + "</balance></placebets>";
        openGame(7);
        bet(kStraight17, 5);
        bet(kRed, 5);
        endCountdown();
        ASSERT_EQ(GameState::state(), GameState::BETS_ACCEPTED);
        documents[kFreeBalance] = "<balance><balance>" + casinoBalance + "</balance></balance>";
    }
    void playGame(const SettlementCase& c) {
        ASSERT_NO_FATAL_FAILURE(betOnGame7(c.placeBetsBalance, c.casinoBalance));
        result(c.result);
        test.scheduler.advance(2500);
        test.scheduler.runPending();
        ASSERT_EQ(GameState::state(), GameState::GAME_OVER);
    }
    [[nodiscard]] std::vector<std::string> mismatchLog() const {
        std::vector<std::string> lines;
        for (const std::string& action : remoteLogActions()) {
            if (action.find("BALANCE DIFFERS FROM THE RESULT SHOWN") != std::string::npos) {
                lines.push_back(action);
            }
        }
        return lines;
    }
};

TEST_P(SettlementCheckCycle, ShowsAndLogsOnlyWhatOnlyAnotherResultExplains) {
    const SettlementCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(playGame(c));
    if (!c.flagged) {
        EXPECT_FALSE(shell->popupMC->showing()) << popupMessage();
        EXPECT_TRUE(mismatchLog().empty());
        return;
    }
    ASSERT_TRUE(shell->popupMC->showing());
    EXPECT_EQ(popupTitle(), std::string("Error (") + popup_codes::kBalanceMismatch + ": 7)");
    // The player reads the casino's balance and the one the game shown makes.
    EXPECT_NE(popupMessage().find(c.casinoBalance), std::string::npos) << popupMessage();
    EXPECT_NE(popupMessage().find("casino's balance is the one that counts"), std::string::npos) << popupMessage();
    const auto lines = mismatchLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string("CASINO ") + c.casinoBalance + ".00"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(std::string("RESULT SHOWN ") + c.result), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Balances, SettlementCheckCycle,
                         testing::Values(SettlementCase{"ExactWin", "90", "17", "270", false},
                                         SettlementCase{"ExactReturn", "90", "3", "100", false},
                                         SettlementCase{"ExactLoss", "90", "2", "90", false},
                                         // 17 shown (180), the casino paid 10: as for a red number.
                                         SettlementCase{"WinShownCasinoPaidRed", "90", "17", "100", true},
                                         // 2 shown (nothing), the casino paid 180: as for 17.
                                         SettlementCase{"LossShownCasinoPaid17", "90", "2", "270", true},
                                         // 210 is no payout of these bets: a deposit or play elsewhere may explain it.
                                         SettlementCase{"NoPayoutOfTheseBets", "90", "17", "300", false},
                                         // The answer to the bets took 20 for stakes of 10: the balance moves for
                                         // something else too, so a difference says nothing of the result.
                                         SettlementCase{"BalanceMovedBeforeTheResult", "80", "2", "90", false}),
                         [](const testing::TestParamInfo<SettlementCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(SettlementCheckCycle, GameSettledAtTheNextGamesStartIsCheckedAgainstThatGamesFirstBalance) {
    ASSERT_NO_FATAL_FAILURE(betOnGame7("90", "100"));
    test.scheduler.advance(3000);  // the server's betting time is over
    result("17");
    openGame(8);  // the winnings are shown at once, and the next game's balance load answers them
    test.scheduler.runPending();
    ASSERT_TRUE(shell->popupMC->showing());
    EXPECT_EQ(mismatchLog().size(), 1u);
}

TEST_F(SettlementCheckCycle, NewBetsLeaveAnEarlierGameUnchecked) {
    ASSERT_NO_FATAL_FAILURE(betOnGame7("90", "100"));
    result("17");
    test.scheduler.advance(2500);
    ASSERT_TRUE(shell->popupMC->showing());  // game 7: the casino paid as for red
    shell->popupMC->popupClose();
    test.scheduler.advance(1000);

    // Game 8's bets go out before any balance: the balance after game 8 is game 8's alone.
    documents[kPlaceBets] = "<placebets><balance>95</balance></placebets>";
    openGame(8);
    bet(kStraight17, 5);
    endCountdown();
    documents[kFreeBalance] = "<balance><balance>95</balance></balance>";
    result("2");
    test.scheduler.advance(2500);
    test.scheduler.runPending();
    EXPECT_FALSE(shell->popupMC->showing()) << popupMessage();
    EXPECT_EQ(mismatchLog().size(), 1u);
}

}  // namespace
}  // namespace roulette::test
