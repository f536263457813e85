#pragma once

#include "display/Clip.h"

#include <string>

namespace roulette {

class FrameTicker;
class ShapeClip;
class TextField;

// The betting table's own tooltip: a dark rounded box with one line of text, shown above a
// point. A fading tip stays 1500 ms and then fades out in 400 ms and hides; a tip that does
// not fade stays until hidden. Takes no touches.
class TableTip : public Clip {
public:
    static constexpr int kShowMs = 1500;
    static constexpr int kFadeMs = 400;

    explicit TableTip(FrameTicker& ticker, QGraphicsItem* parent = nullptr);

    // Shows `text` centred above `anchor` (table coordinates), 18 left and 18 up of it.
    void show(const std::string& text, QPointF anchor, bool fade);
    void hide();
    // Replaces the text, keeping the tip where it is and whether it shows.
    void setText(const std::string& text);
    [[nodiscard]] std::string text() const;
    [[nodiscard]] bool shown() const { return isVisible(); }
    [[nodiscard]] bool fades() const { return fading; }

private:
    void resize();

    FrameTicker& frames;
    ShapeClip* box;
    TextField* label;
    QPointF anchorAt;
    bool fading = false;
};

}  // namespace roulette
