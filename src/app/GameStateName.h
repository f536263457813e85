#pragma once

#include <string>

namespace roulette {

// The name of a game state code ("BETS_OPEN" for 2); "UNKNOWN" for a number that names no code.
[[nodiscard]] std::string gameStateName(int code);

}  // namespace roulette
