/*
 * Translates between bet types and their words through one table read in both directions.
 */
#include "tables/BetType.h"

#include <array>
#include <utility>

namespace roulette {
namespace {

// A new BetType needs a row here and a larger count; without a row betTypeName returns an empty
// view.
constexpr std::array<std::pair<BetType, std::string_view>, 13> kNames = {{
    {BetType::Straight, "straight"},
    {BetType::Split, "split"},
    {BetType::Trio, "trio"},
    {BetType::Corner, "corner"},
    {BetType::SixNumber, "six_number"},
    {BetType::Column, "column"},
    {BetType::Dozen, "dozen"},
    {BetType::Red, "red"},
    {BetType::Black, "black"},
    {BetType::Even, "even"},
    {BetType::Odd, "odd"},
    {BetType::High, "high"},
    {BetType::Low, "low"},
}};

}  // namespace

std::string_view betTypeName(BetType type) {
    for (const auto& [t, name] : kNames) {
        if (t == type)
            return name;
    }
    return {};
}

// Matches the whole word and its case, so "Red" finds nothing.
std::optional<BetType> betTypeFromName(std::string_view name) {
    for (const auto& [t, n] : kNames) {
        if (n == name)
            return t;
    }
    return std::nullopt;
}

}  // namespace roulette
