#pragma once

#include "utilities/ColorMatrix.h"

namespace roulette {

// The four adjustments of a colour: brightness, contrast and saturation from -100 to 100,
// hue in degrees from -180 to 180. All 0 leaves colours unchanged.
struct ColorAdjust {
    double brightness = 0;
    double contrast = 0;
    double saturation = 0;
    double hue = 0;

    // One colour matrix applying brightness, then contrast, then saturation, then hue:
    // brightness adds brightness × 2.55 to each colour channel; contrast scales each channel
    // by 1 + contrast / 100 around the middle grey 128; saturation and hue are the standard
    // luminance-preserving saturate and hue-rotate matrices (as in SVG's feColorMatrix).
    // Alpha is never changed. Saturation -100 gives equal red, green and blue rows (grey).
    [[nodiscard]] ColorMatrix matrix() const;

    // `second` applied after `first`.
    [[nodiscard]] static ColorMatrix concat(const ColorMatrix& first, const ColorMatrix& second);
};

}  // namespace roulette
