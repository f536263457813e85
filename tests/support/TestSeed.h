#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace roulette::test {

// The seed of a test's random run: ROULETTE_TEST_SEED when set (to replay a failure), else a
// new one. Printed, so a failing run can be replayed.
inline std::uint32_t testSeed() {
    const char* given = std::getenv("ROULETTE_TEST_SEED");
    const auto seed = given != nullptr ? static_cast<std::uint32_t>(std::stoul(given))
                                       : static_cast<std::uint32_t>(std::random_device{}());
    std::cout << "ROULETTE_TEST_SEED=" << seed << '\n';
    return seed;
}

}  // namespace roulette::test
