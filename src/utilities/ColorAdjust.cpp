/*
 * Turns four adjustment values into a single 4 × 5 colour matrix. matrix() builds one matrix per
 * adjustment and folds them together with concat, earlier step first. Each builder clamps its
 * input, so a value beyond the range acts like the nearest limit.
 */
#include "utilities/ColorAdjust.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace roulette {
namespace {

// The three weights add up to 1, which is why the saturation and hue matrices leave greys as they
// are.
constexpr double kLumRed = 0.213;
constexpr double kLumGreen = 0.715;
constexpr double kLumBlue = 0.072;

ColorMatrix brightnessMatrix(double brightness) {
    // Maps 100 to the full channel range of 255; a brightness of 20 adds 51.
    const double offset = std::clamp(brightness, -100.0, 100.0) * 2.55;
    ColorMatrix m = kIdentityColorMatrix;
    m[4] = m[9] = m[14] = offset;
    return m;
}

ColorMatrix contrastMatrix(double contrast) {
    const double scale = 1 + std::clamp(contrast, -100.0, 100.0) / 100;
    // Keeps 128 in place: contrast 50 gives scale 1.5 and offset -64, so 128 stays 128 while 200
    // becomes 236.
    const double offset = 128 * (1 - scale);
    return {
        scale, 0,     0,     0, offset,  //
        0,     scale, 0,     0, offset,  //
        0,     0,     scale, 0, offset,  //
        0,     0,     0,     1, 0,
    };
}

ColorMatrix saturationMatrix(double saturation) {
    // Runs from 0 to 2. At 0 each colour row holds just the three weights, and at 1 the weights
    // cancel out to the identity.
    const double s = 1 + std::clamp(saturation, -100.0, 100.0) / 100;
    return {
        kLumRed + (1 - kLumRed) * s,
        kLumGreen - kLumGreen * s,
        kLumBlue - kLumBlue * s,
        0,
        0,  //
        kLumRed - kLumRed * s,
        kLumGreen + (1 - kLumGreen) * s,
        kLumBlue - kLumBlue * s,
        0,
        0,  //
        kLumRed - kLumRed * s,
        kLumGreen - kLumGreen * s,
        kLumBlue + (1 - kLumBlue) * s,
        0,
        0,  //
        0,
        0,
        0,
        1,
        0,
    };
}

ColorMatrix hueMatrix(double degrees) {
    const double angle = std::clamp(degrees, -180.0, 180.0) * std::numbers::pi / 180;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {
        kLumRed + c * (1 - kLumRed) - s * kLumRed,
        kLumGreen - c * kLumGreen - s * kLumGreen,
        kLumBlue - c * kLumBlue + s * (1 - kLumBlue),
        0,
        0,
        kLumRed - c * kLumRed + s * 0.143,
        kLumGreen + c * (1 - kLumGreen) + s * 0.140,
        kLumBlue - c * kLumBlue - s * 0.283,
        0,
        0,
        kLumRed - c * kLumRed - s * (1 - kLumRed),
        kLumGreen - c * kLumGreen + s * kLumGreen,
        kLumBlue + c * (1 - kLumBlue) + s * kLumBlue,
        0,
        0,
        0,
        0,
        0,
        1,
        0,
    };
}

}  // namespace

ColorMatrix ColorAdjust::concat(const ColorMatrix& first, const ColorMatrix& second) {
    // Both are 5 × 5 affine matrices with an implicit last row (0, 0, 0, 0, 1).
    ColorMatrix out{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += second[row * 5 + k] * first[k * 5 + col];
            // The first matrix's offsets have by now gone through the second's coefficients; the
            // second's own offset comes on top, as the implicit last row would add it.
            if (col == 4)
                sum += second[row * 5 + 4];
            out[row * 5 + col] = sum;
        }
    }
    return out;
}

ColorMatrix ColorAdjust::matrix() const {
    // The order matters: brightness 20 and then contrast 50 gives an offset of 51 * 1.5 - 64 =
    // 12.5, the reverse order 51 - 64 = -13.
    ColorMatrix m = brightnessMatrix(brightness);
    m = concat(m, contrastMatrix(contrast));
    m = concat(m, saturationMatrix(saturation));
    return concat(m, hueMatrix(hue));
}

}  // namespace roulette
