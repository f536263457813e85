#include "app/SettlementCheck.h"

#include <gtest/gtest.h>

namespace roulette {
namespace {

SpotStake stakeOf(double amount, double payout, const std::string& winners) {
    SpotStake stake;
    stake.setAmount(amount);
    stake.betpayout = payout;
    stake.setWinners(winners);
    return stake;
}

// 0.1 on straight 17 and 0.2 on 17-20 as a corner: the sums of these amounts are not exact in
// binary (0.1 + 0.2, 0.1 × 36), and the balances meet them only in whole cents.
SettlementCheck::Settled corners(double winningsShown, int numberShown) {
    return {10.3, 10, {stakeOf(0.1, 36, "17"), stakeOf(0.2, 9, "17,18,20,21")}, numberShown, winningsShown, "7"};
}

TEST(SettlementCheck, AmountsThatAreNotExactInBinaryAgreeToTheCent) {
    SettlementCheck check;
    const double shown = SettlementCheck::winningsOn(corners(0, 17).stakes, 17);
    EXPECT_EQ(SettlementCheck::cents(shown), 540);
    check.expect(corners(shown, 17));
    const auto judgement = check.balanceReported(10 + 5.4);
    ASSERT_TRUE(judgement.has_value());
    EXPECT_EQ(judgement->outcome, SettlementCheck::Outcome::Agrees);
    EXPECT_FALSE(check.expecting());
    EXPECT_EQ(check.balanceReported(99), std::nullopt);  // judged once
}

TEST(SettlementCheck, APayoutOfOtherNumbersNamesThem) {
    SettlementCheck check;
    check.expect(corners(5.4, 17));
    const auto judgement = check.balanceReported(11.8);  // 1.8: the corner alone
    ASSERT_TRUE(judgement.has_value());
    EXPECT_EQ(judgement->outcome, SettlementCheck::Outcome::Differs);
    EXPECT_EQ(judgement->reportedCents, 1180);
    EXPECT_EQ(judgement->shownCents, 1540);
    EXPECT_EQ(judgement->casinoNumbers, (std::vector<int>{18, 20, 21}));
}

TEST(SettlementCheck, ADifferenceNoResultExplainsIsNotJudged) {
    SettlementCheck check;
    check.expect(corners(5.4, 17));
    const auto judgement = check.balanceReported(25.4);  // 10 more: a deposit, say
    ASSERT_TRUE(judgement.has_value());
    EXPECT_EQ(judgement->outcome, SettlementCheck::Outcome::NotJudged);
    EXPECT_FALSE(judgement->reason.empty());
}

}  // namespace
}  // namespace roulette
