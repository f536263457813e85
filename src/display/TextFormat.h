#pragma once

#include <QString>

#include <cstdint>

namespace roulette {

enum class TextAlign { Left, Center, Right };

// The one typeface of the client: Liberation Sans, metric-compatible with Arial, so texts laid
// out for Arial keep their widths, and the same on every machine with fonts-liberation2.
inline const QString kTypeface = QStringLiteral("Liberation Sans");

// How a text field draws its text. Sizes are in stage pixels; colours are 0xRRGGBB.
struct TextFormat {
    QString face = kTypeface;
    double size = 12;
    bool bold = false;
    std::uint32_t color = 0x000000;
    TextAlign align = TextAlign::Left;

    bool operator==(const TextFormat&) const = default;
};

}  // namespace roulette
