#pragma once

#include "wallet/Money.h"
#include "wallet/TableRules.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace roulette::studio {

// The stakes of one place-bets request: spot index → amount. Built only from well-formed
// pairs, so every key is a spot of the catalogue and every amount is above 0.
class BetBatch {
public:
    enum class Problem { None, BelowMinimum, OverInsideMaximum, OverOutsideMaximum, OverTableMaximum };

    // Reads the "index=amount" pairs of the request (the other query keys already taken
    // out; "noOfBets" is ignored, the server counts for itself). Nothing when a key is not a
    // spot index, a spot comes twice, an amount is not a plain decimal above 0, or there is
    // no stake at all.
    [[nodiscard]] static std::optional<BetBatch> parse(const std::vector<std::pair<std::string, std::string>>& pairs);

    // The first rule of the table the batch breaks, checked spot by spot in index order.
    [[nodiscard]] Problem check(const TableRules& rules) const;
    [[nodiscard]] Money total() const;
    // Stake × payout summed over the spots that win on `number`; the payout is the total
    // return (36 for a straight-up), so a winning stake comes back with its win.
    [[nodiscard]] Money winnings(int number) const;
    // The batch in one text, spots ascending ("20=5&48=10"): equal batches give equal text.
    [[nodiscard]] std::string canonical() const;
    [[nodiscard]] static std::optional<BetBatch> fromCanonical(const std::string& text);
    [[nodiscard]] const std::map<int, Money>& stakes() const { return spots; }

    // The whole-number payout of a spot (36 / numbers covered).
    [[nodiscard]] static int payout(int index);

private:
    std::map<int, Money> spots;
};

}  // namespace roulette::studio
