#pragma once

#include <QString>

#include <cstdint>

namespace roulette {

class Clip;
class TextField;

// The art of the start screen and the login form: gold buttons with a centred label, and
// one-line labels, in Liberation Sans.
class StartArt {
public:
    static constexpr double kButtonWidth = 320;
    static constexpr double kButtonHeight = 80;

    // A button in button mode whose label (named `labelName`) and art take no touches.
    [[nodiscard]] static Clip* button(const QString& text, const QString& labelName, double width = kButtonWidth,
                                      double height = kButtonHeight);
    // A button like `button` with its label in the upper part and, below it, a line in smaller
    // plain type saying what the choice is (named `descriptionName`).
    [[nodiscard]] static Clip* describedButton(const QString& text, const QString& labelName,
                                               const QString& description, const QString& descriptionName, double width,
                                               double height);
    // A label centred in `width` (left-aligned when `width` is 0).
    [[nodiscard]] static TextField* label(const QString& text, double size, std::uint32_t color, double width,
                                          bool bold = true);
};

}  // namespace roulette
