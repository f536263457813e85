#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roulette {

// The name of a game state code ("BETS_OPEN" for 2); "UNKNOWN" for a number that names no code.
[[nodiscard]] std::string gameStateName(int code);
// Every name of a game state code, in the order of the codes.
[[nodiscard]] std::vector<std::string> gameStateNames();
// The code a name stands for; empty for a name of no code.
[[nodiscard]] std::optional<int> gameStateCode(std::string_view name);

}  // namespace roulette
