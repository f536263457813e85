#pragma once

#include <cmath>

namespace roulette {

// The screens each variant's touch targets are sized for, in stage pixels a millimetre: the
// tablet's 768 × 1024 stage fills a 7.9-inch screen (1280 pixels across its diagonal), the
// phone's 480 × 800 stage a 5-inch one, as wide (65 mm) as the phones of today.
struct ReferenceScreen {
    static constexpr double kPhoneStageWidth = 480;
    static constexpr double kMillimetresAnInch = 25.4;

    // For the stage `stageWidth` wide: the phone's up to its width, the tablet's above it.
    [[nodiscard]] static double pixelsPerMillimetre(double stageWidth) {
        return stageWidth <= kPhoneStageWidth ? std::hypot(480.0, 800.0) / (5.0 * kMillimetresAnInch)
                                              : std::hypot(768.0, 1024.0) / (7.9 * kMillimetresAnInch);
    }
    // `millimetres` in stage pixels on the reference screen of the stage `stageWidth` wide.
    [[nodiscard]] static double pixels(double millimetres, double stageWidth) {
        return millimetres * pixelsPerMillimetre(stageWidth);
    }
};

}  // namespace roulette
