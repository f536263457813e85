// The client reckons money in binary floating point rounded to 0.00001 after every step; the
// studio's wallet reckons it exactly. Over long seeded runs of games (random chips of whole,
// cent and sub-cent values tapped onto random spots, a random result each game) the client's
// stakes, batch text, winnings and running balance must equal the wallet's to the unit.
#include "app/FreshProcess.h"
#include "games/BetBatch.h"
#include "games/BettingRules.h"
#include "games/SpotStake.h"
#include "games/TaskBarRules.h"
#include "support/TestSeed.h"
#include "tables/BetSpotCatalogue.h"
#include "utilities/Utils.h"
#include "wallet/BetBatch.h"
#include "wallet/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace roulette {
namespace {

using studio::Money;

// Chip values a table may offer: whole, cents, and amounts at the last unit the client keeps.
const std::vector<std::string> kChips = {"0.01", "0.05", "0.1",   "0.2",     "0.25",    "0.3", "0.5", "1",
                                         "2.5",  "5",    "12.34", "0.00001", "1.23456", "25",  "100", "999.99"};

// The pairs of the batch text ("&20=5&48=10&noOfBets=2") without the count, as the studio
// reads them from the request.
std::vector<std::pair<std::string, std::string>> pairsOf(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = text.find('&', at + 1);
        const std::string pair = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) != "noOfBets") {
            pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        }
        at = next == std::string::npos ? text.size() : next;
    }
    return pairs;
}

// The client's amount in the wallet's units; exact when the client kept it to 0.00001.
std::int64_t unitsOf(double amount) {
    return std::llround(amount * static_cast<double>(Money::kUnitsPerWhole));
}

struct MoneyRun {
    std::uint32_t seed = 0;
    int games = 0;
    int maxTaps = 0;
};

void PrintTo(const MoneyRun& run, std::ostream* out) {
    *out << "seed " << run.seed << ", " << run.games << " games of up to " << run.maxTaps << " chips";
}

class ClientMoneyAgreement : public ::testing::TestWithParam<MoneyRun> {
protected:
    FreshProcess fresh;
};

TEST_P(ClientMoneyAgreement, StakesWinningsAndBalanceEqualTheWalletsToTheUnit) {
    const MoneyRun run = GetParam();
    const std::uint32_t seed = run.seed != 0 ? run.seed : test::testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<int>& spots = BetSpotCatalogue::spotIndices();
    std::uniform_int_distribution<std::size_t> pickSpot(0, spots.size() - 1);
    std::uniform_int_distribution<std::size_t> pickChip(0, kChips.size() - 1);
    std::uniform_int_distribution<int> pickTaps(1, run.maxTaps);
    std::uniform_int_distribution<int> pickNumber(0, 36);

    double clientBalance = 100000;
    Money walletBalance = Money::whole(100000);
    for (int game = 0; game < run.games; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        // A player who ran low is granted more, on both sides.
        if (walletBalance < Money::whole(1000)) {
            walletBalance += Money::whole(100000);
            clientBalance = Utils::floatCorrection(clientBalance + 100000);
        }
        std::map<int, SpotStake> table;
        Money exactStake;
        double placed = 0;
        const int taps = pickTaps(random);
        for (int tap = 0; tap < taps; ++tap) {
            const int index = spots[pickSpot(random)];
            const std::string& chip = kChips[pickChip(random)];
            // The table takes a chip only while the funds left cover it.
            if (!BettingRules::fundsCover(Utils::toNumber(chip), clientBalance - placed)) {
                continue;
            }
            placed = Utils::floatCorrection(placed + Utils::toNumber(chip));
            SpotStake& spot = table[index];
            spot.betpayout = BetSpotCatalogue::standardPayout(index);
            spot.setWinners(BetSpotCatalogue::winnersText(index));
            spot.addChip(Utils::toNumber(chip));
            exactStake += *Money::parse(chip);
        }

        if (table.empty()) {
            continue;  // no chip was covered: nothing is sent
        }
        // The table's total as the task bar shows it, and the batch the request carries.
        std::vector<BetBatch::Entry> entries;
        double clientTotal = 0;
        for (const auto& [index, spot] : table) {
            entries.push_back({index, spot.amount(), 0});
            clientTotal = Utils::floatCorrection(clientTotal + Utils::floatCorrection(spot.amount()));
        }
        const BetBatch::Result batch = BetBatch::build(entries);
        const auto taken = studio::BetBatch::parse(pairsOf(batch.text));
        ASSERT_TRUE(taken.has_value()) << "the studio refuses the batch " << batch.text;
        ASSERT_EQ(taken->total(), exactStake) << batch.text;
        ASSERT_EQ(unitsOf(clientTotal), exactStake.units()) << "task bar total " << clientTotal;

        clientBalance = TaskBarRules::balanceAfterBet(clientBalance, clientTotal);
        walletBalance = walletBalance - taken->total();
        ASSERT_EQ(unitsOf(clientBalance), walletBalance.units()) << "balance after the bet " << clientBalance;

        const int number = pickNumber(random);
        double clientWinnings = 0;
        for (auto& [index, spot] : table) {
            if (spot.settle(number)) {
                clientWinnings = Utils::floatCorrection(clientWinnings + spot.winAmount);
            }
        }
        const Money exactWinnings = taken->winnings(number);
        ASSERT_EQ(unitsOf(clientWinnings), exactWinnings.units()) << "winnings on " << number << " of " << batch.text;
        clientBalance = Utils::floatCorrection(clientBalance + clientWinnings);
        walletBalance += exactWinnings;
        ASSERT_EQ(unitsOf(clientBalance), walletBalance.units()) << "balance after the result " << clientBalance;
        ASSERT_EQ(Utils::formatBalance(clientBalance), Utils::formatBalance(Utils::toNumber(walletBalance.text())));
    }
}

// A new seed each run (printed; ROULETTE_TEST_SEED replays it), and fixed seeds that stay the
// same from run to run.
INSTANTIATE_TEST_SUITE_P(Runs, ClientMoneyAgreement,
                         ::testing::Values(MoneyRun{0, 3000, 12}, MoneyRun{20261225, 3000, 12}, MoneyRun{7, 300, 160}),
                         [](const ::testing::TestParamInfo<MoneyRun>& param) {
                             return param.param.seed == 0 ? std::string("NewSeed")
                                                          : "Seed" + std::to_string(param.param.seed);
                         });

}  // namespace
}  // namespace roulette
