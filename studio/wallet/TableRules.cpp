/*
 * Supplies the figures of the table and answers questions about them. standard() fills in the
 * table limits and chips, while the stake limits and the inside grouping depend on the bet type
 * alone and are the same for every TableRules object.
 */
#include "wallet/TableRules.h"

namespace roulette::studio {

TableRules::Limit TableRules::limit(BetType type) const {
    switch (type) {
        // Inside limits grow with the numbers covered, 1 to 100 for each: a Corner covers four, so
        // it takes 4 to 400.
        case BetType::Straight:
            return {Money::whole(1), Money::whole(100)};
        case BetType::Split:
            return {Money::whole(2), Money::whole(200)};
        case BetType::Trio:
            return {Money::whole(3), Money::whole(300)};
        case BetType::Corner:
            return {Money::whole(4), Money::whole(400)};
        case BetType::SixNumber:
            return {Money::whole(6), Money::whole(600)};
        case BetType::Column:
        case BetType::Dozen:
            return {Money::whole(5), Money::whole(1000)};
        case BetType::Red:
        case BetType::Black:
        case BetType::Even:
        case BetType::Odd:
        case BetType::High:
        case BetType::Low:
            return {Money::whole(5), Money::whole(2000)};
    }
    // Reached only by a value outside the cases above; it leaves 1 as the sole stake within the
    // limits.
    return {Money::whole(1), Money::whole(1)};
}

std::string TableRules::chipAmountsText() const {
    std::string out;
    for (const Money& chip : chips) {
        // The comma goes before every chip but the first, so an empty list gives an empty text.
        if (!out.empty())
            out += ",";
        out += chip.text();
    }
    return out;
}

bool TableRules::isInside(BetType type) {
    switch (type) {
        case BetType::Straight:
        case BetType::Split:
        case BetType::Trio:
        case BetType::Corner:
        case BetType::SixNumber:
            return true;
        // A bet type added later counts as outside until it is listed above.
        default:
            return false;
    }
}

TableRules TableRules::standard() {
    TableRules rules;
    rules.tableMin = Money::whole(1);
    rules.tableMax = Money::whole(5000);
    rules.chips = {Money::whole(1),  Money::whole(5),   Money::whole(10),
                   Money::whole(25), Money::whole(100), Money::whole(500)};
    return rules;
}

}  // namespace roulette::studio
