#pragma once

#include "tables/BetType.h"
#include "wallet/Money.h"

#include <string>
#include <vector>

namespace roulette::studio {

// The money rules of the studio's table: the stake limits of every bet type, the table
// minimum (the smallest balance that may bet) and the table maximum (largest total stake of
// one player in one game), and the chip values offered. One place feeds both the documents
// the client reads and the checks the wallet makes, so they can never disagree.
struct TableRules {
    struct Limit {
        Money min;
        Money max;
    };

    Money tableMin;
    Money tableMax;
    std::vector<Money> chips;

    [[nodiscard]] Limit limit(BetType type) const;
    // "1,5,10,25,100,500"
    [[nodiscard]] std::string chipAmountsText() const;
    // Inside bets are those on the numbers themselves; their maximum has its own error.
    [[nodiscard]] static bool isInside(BetType type);

    [[nodiscard]] static TableRules standard();
};

}  // namespace roulette::studio
