#pragma once

#include <array>

namespace roulette {

// A 4 × 5 colour matrix, row by row (red, green, blue, alpha), the fifth column an offset
// in 0..255. Output channel = sum(row[i] * input[i]) + row[4].
using ColorMatrix = std::array<double, 20>;

inline constexpr ColorMatrix kIdentityColorMatrix = {
    1, 0, 0, 0, 0,  //
    0, 1, 0, 0, 0,  //
    0, 0, 1, 0, 0,  //
    0, 0, 0, 1, 0,
};

}  // namespace roulette
