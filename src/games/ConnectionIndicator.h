#pragma once

#include "display/Clip.h"

#include <QString>

#include <cstdint>

namespace roulette {

class ConnectionStatus;
class MobileTaskBar;
class ShapeClip;
class TextField;
class ToolTip;

// The connection indicator of the task bar: a dot and a short text, both in the colour of the
// status's severity (green, amber, red). It sits in the free end of a readout's title row, on
// the stage and clear of the titles (with a currency code) and of the values; a tap shows the
// status's figures in the tooltip, above the task bar.
//
// Guarantees:
// - `refresh` redraws only when the text or the colour changed; nothing else ever redraws it,
//   and it runs no timer or frame work of its own;
// - the indicator keeps its right edge where `fitInto` put it, whatever the text's width.
class ConnectionIndicator : public Clip {
public:
    static constexpr double kTextSize = 11;
    static constexpr double kDotSize = 8;
    static constexpr std::uint32_t kGood = 0x3ECF5E;
    static constexpr std::uint32_t kSlow = 0xF5A623;
    static constexpr std::uint32_t kBad = 0xF0474B;

    explicit ConnectionIndicator(const ConnectionStatus& status, QGraphicsItem* parent = nullptr);

    // Shows the status's label and severity, if either changed.
    void refresh();
    // Places the indicator in the title row of a readout panel of `bar` (its parent): the
    // game number's, else the bet's, else the balance's, the first with room for the widest
    // label inside the stage, or the roomiest of them.
    void fitInto(const MobileTaskBar& bar, double stageWidth);
    // A tap shows the figures in `tip` (nullptr: taps do nothing).
    void useToolTip(ToolTip* tip) { tips = tip; }
    // What a tap does: the status's details in the tooltip, above the task bar, centred over
    // the indicator and kept inside the stage given to `fitInto`.
    void showFigures();

    [[nodiscard]] QString text() const;
    [[nodiscard]] std::uint32_t colour() const { return shownColour; }
    // How often the indicator was drawn, its first drawing included.
    [[nodiscard]] int redraws() const { return redrawCount; }
    // The width of the widest label the indicator shows, dot included.
    [[nodiscard]] double widestWidth() const;

private:
    void draw(const QString& text, std::uint32_t colour);
    void keepRightEdge();

    const ConnectionStatus& status;
    ShapeClip* area;
    ShapeClip* dot;
    TextField* field;
    ToolTip* tips = nullptr;
    std::uint32_t shownColour = 0;
    int redrawCount = 0;
    double rightEdge = -1;
    double stageRightEdge = 0;
};

}  // namespace roulette
