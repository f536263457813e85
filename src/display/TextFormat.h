#pragma once

#include <QString>

#include <cstdint>

namespace roulette {

enum class TextAlign { Left, Center, Right };

// How a text field draws its text. Sizes are in stage pixels; colours are 0xRRGGBB.
struct TextFormat {
    QString face = QStringLiteral("Arial");
    double size = 12;
    bool bold = false;
    std::uint32_t color = 0x000000;
    TextAlign align = TextAlign::Left;
};

}  // namespace roulette
