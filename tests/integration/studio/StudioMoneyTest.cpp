// The studio's money rules in process: exact amounts, the payout of a batch, the table's
// limits, password hashes and the redaction of secrets.

#include "security/PasswordHasher.h"
#include "security/QueryRedactor.h"
#include "wallet/BetBatch.h"
#include "wallet/Money.h"
#include "wallet/TableRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace roulette::studio {
namespace {

// One amount as text with its expected reading. A unit is a hundred-thousandth, so "2.5" is 250000
// units.
struct MoneyCase {
    const char* text;
    std::optional<std::int64_t> units;  // nothing: refused
    // The text that Money writes back, without trailing zeros; it stays unused for a refused
    // amount.
    const char* shortest;
};

class StudioMoneyParse : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(StudioMoneyParse, ReadsPlainDecimalsExactly) {
    const auto parsed = Money::parse(GetParam().text);
    // Whether the text was accepted is settled first, since reading the units of a refused amount
    // would be undefined.
    ASSERT_EQ(parsed.has_value(), GetParam().units.has_value()) << GetParam().text;
    if (!parsed)
        return;
    EXPECT_EQ(parsed->units(), *GetParam().units);
    EXPECT_EQ(parsed->text(), GetParam().shortest);
}

// The edges are 0.00001, which is exactly one unit, and 0.000001, which is refused rather than
// rounded to 0. ".5" is accepted but a lone "." is not. The last amount does not fit in 64 bits
// and must be refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(StudioMoney, StudioMoneyParse,
                         ::testing::Values(MoneyCase{"5", 500000, "5"}, MoneyCase{"2.5", 250000, "2.5"},
                                           MoneyCase{"0.3", 30000, "0.3"}, MoneyCase{"0.30000", 30000, "0.3"},
                                           MoneyCase{".5", 50000, "0.5"}, MoneyCase{"0.00001", 1, "0.00001"},
                                           MoneyCase{"1000", 100000000, "1000"}, MoneyCase{"0", 0, "0"},
                                           MoneyCase{"0.000001", std::nullopt, ""}, MoneyCase{"-1", std::nullopt, ""},
                                           MoneyCase{"1e3", std::nullopt, ""}, MoneyCase{"", std::nullopt, ""},
                                           MoneyCase{".", std::nullopt, ""}, MoneyCase{"1.2.3", std::nullopt, ""},
                                           MoneyCase{" 5", std::nullopt, ""}, MoneyCase{"nan", std::nullopt, ""},
                                           MoneyCase{"99999999999999999999", std::nullopt, ""}));

// Ten times 0.1 in doubles adds up to 0.9999999999999999, and 0.1 + 0.2 to 0.30000000000000004;
// whole units give exactly 1 and 0.3.
TEST(StudioMoney, SumsStayExactWhereBinaryFloatingPointDrifts) {
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += *Money::parse("0.1");
    EXPECT_EQ(sum, Money::whole(1));
    EXPECT_EQ((*Money::parse("0.1") + *Money::parse("0.2")).text(), "0.3");
    // A difference may fall below zero although parse() refuses a minus sign.
    EXPECT_EQ((Money() - *Money::parse("1.25")).text(), "-1.25");
    // The cents are cut, not rounded: rounding would give 1234.57.
    EXPECT_EQ(Money::parse("1234.5678")->textWithCents(), "1234.56");
}

// Builds a batch from name and value pairs like those of a bet request; the result is empty if the
// batch is refused.
std::optional<BetBatch> batchOf(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    return BetBatch::parse(std::vector<std::pair<std::string, std::string>>(pairs));
}

TEST(StudioBetBatch, WorkedExamplePaysTheStraightUpOnSeventeen) {
    // Spot 20 is the number 17 and spot 48 is red. noOfBets is no stake: it adds nothing to the
    // total and does not appear in the canonical text.
    const auto batch = batchOf({{"20", "5"}, {"48", "10"}, {"noOfBets", "19"}});
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->total(), Money::whole(15));
    // 5 x 36 = 180 for the number; on 18 the red stake brings 10 x 2 = 20, and on 0 both stakes
    // lose.
    EXPECT_EQ(batch->winnings(17), Money::whole(180));  // 17 is black: red loses
    EXPECT_EQ(batch->winnings(18), Money::whole(20));   // 18 is red
    EXPECT_EQ(batch->winnings(0), Money());
    EXPECT_EQ(batch->canonical(), "20=5&48=10");
    // The canonical text must read back to the same batch, so that it can stand in for the batch
    // itself.
    EXPECT_EQ(BetBatch::fromCanonical(batch->canonical())->canonical(), batch->canonical());
}

// A spot, a number on which it wins, and the factor its stake is multiplied by. The factor
// includes the stake, so an even-money spot has 2, not 1.
struct PayoutCase {
    int spot;
    int winningNumber;
    int payout;
};

class StudioBetPayout : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(StudioBetPayout, StakeComesBackTimesThePayoutOnAWin) {
    const auto batch = batchOf({{std::to_string(GetParam().spot), "2.5"}});
    ASSERT_TRUE(batch);
    EXPECT_EQ(BetBatch::payout(GetParam().spot), GetParam().payout);
    EXPECT_EQ(batch->winnings(GetParam().winningNumber), *Money::parse("2.5") * GetParam().payout);
}

INSTANTIATE_TEST_SUITE_P(StudioBetBatch, StudioBetPayout,
                         ::testing::Values(PayoutCase{2, 0, 36}, PayoutCase{39, 36, 36}, PayoutCase{52, 2, 18},
                                           PayoutCase{154, 0, 18}, PayoutCase{131, 3, 12}, PayoutCase{157, 2, 12},
                                           PayoutCase{109, 5, 9}, PayoutCase{159, 3, 9}, PayoutCase{143, 6, 6},
                                           PayoutCase{40, 34, 3}, PayoutCase{45, 25, 3}, PayoutCase{48, 36, 2},
                                           PayoutCase{162, 35, 2}, PayoutCase{165, 19, 2}));

// The refused amounts lie one unit, 0.00001, beyond a limit, so a check that rounded to cents
// would let them pass.
TEST(StudioBetBatch, ChecksEveryLimitOfTheTable) {
    const TableRules rules = TableRules::standard();
    EXPECT_EQ(batchOf({{"20", "5"}, {"48", "10"}})->check(rules), BetBatch::Problem::None);
    EXPECT_EQ(batchOf({{"92", "1.99999"}})->check(rules), BetBatch::Problem::BelowMinimum);
    EXPECT_EQ(batchOf({{"92", "2"}})->check(rules), BetBatch::Problem::None);
    EXPECT_EQ(batchOf({{"20", "100.00001"}})->check(rules), BetBatch::Problem::OverInsideMaximum);
    EXPECT_EQ(batchOf({{"161", "2000.00001"}})->check(rules), BetBatch::Problem::OverOutsideMaximum);
    // No stake here is above the 2000 that an outside spot may hold, but together they make
    // 5000.00001, so the table's own limit has to catch them.
    EXPECT_EQ(batchOf({{"48", "2000"}, {"49", "2000"}, {"47", "1000.00001"}})->check(rules),
              BetBatch::Problem::OverTableMaximum);
}

// Covers spots outside the known range, a number with a leading zero, a zero stake, the same spot
// twice, a batch with no stake in it, and a name that is no spot. One bad pair refuses the whole
// batch.
TEST(StudioBetBatch, RefusesWhatIsNoStakeOnASpot) {
    EXPECT_FALSE(batchOf({{"3", "5"}}));
    EXPECT_FALSE(batchOf({{"166", "5"}}));
    EXPECT_FALSE(batchOf({{"020", "5"}}));
    EXPECT_FALSE(batchOf({{"20", "0"}}));
    EXPECT_FALSE(batchOf({{"20", "5"}, {"20", "6"}}));
    EXPECT_FALSE(batchOf({{"noOfBets", "0"}}));
    EXPECT_FALSE(batchOf({{"game", "5"}}));
}

// The same password hashed twice must differ in both salt and hash, so equal passwords cannot be
// spotted by comparing records. A trailing blank counts as part of the password.
TEST(StudioPasswordHasher, VerifiesOnlyThePasswordAndSaltsEveryHash) {
    const auto first = PasswordHasher::hash("correct horse");
    const auto second = PasswordHasher::hash("correct horse");
    EXPECT_NE(first.saltHex, second.saltHex);
    EXPECT_NE(first.hashHex, second.hashHex);
    EXPECT_EQ(first.hashHex.find("correct"), std::string::npos);
    EXPECT_TRUE(PasswordHasher::verify("correct horse", first));
    EXPECT_FALSE(PasswordHasher::verify("correct horse ", first));
    EXPECT_FALSE(PasswordHasher::verify("", first));
}

TEST(StudioQueryRedactor, HidesSecretValuesAndKeepsTheRest) {
    EXPECT_EQ(
        QueryRedactor::redact(QStringLiteral("req=1&tarvo_id=abc&tarvo_pass=123456&ext_id=r1&tid=t&session_id=s")),
        QStringLiteral("req=1&tarvo_id=***&tarvo_pass=***&ext_id=r1&tid=***&session_id=***"));
    EXPECT_EQ(QueryRedactor::redact(QStringLiteral("game=social&JSESSIONID=x")),
              QStringLiteral("game=social&JSESSIONID=***"));
    // "%77" is an encoded "w", so the name has to be decoded before it is compared with the secret
    // ones, while the output keeps the spelling that came in.
    EXPECT_EQ(QueryRedactor::redact(QStringLiteral("Pass%77ord=x&TRVSessionID=y")),
              QStringLiteral("Pass%77ord=***&TRVSessionID=***"));
    EXPECT_EQ(QueryRedactor::redact(QStringLiteral("table_id=1&20=5")), QStringLiteral("table_id=1&20=5"));
}

}  // namespace
}  // namespace roulette::studio
