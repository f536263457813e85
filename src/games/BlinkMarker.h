#pragma once

#include "display/Clip.h"

#include <functional>

namespace roulette {

class TextField;

// A text that blinks while it plays: shown on frames 1 to 15, hidden on 16 to 30, so it
// blinks once a second at the stage frame rate. Takes no touches.
//
// With `shownWhile` set, every frame asks it first: once it answers false the text is hidden
// and the marker stops, so a marker never goes on asking for what the game no longer wants;
// `play` starts it again.
class BlinkMarker : public Clip {
public:
    static constexpr int kFrames = 30;

    BlinkMarker(const QString& text, double size, QGraphicsItem* parent = nullptr);

    // Replaces the text, the field sized to it and still centred on the marker's position.
    void setText(const QString& label);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool textShown() const;

    std::function<bool()> shownWhile;

protected:
    void frameChanged(int frameNumber) override;

private:
    TextField* field;
};

}  // namespace roulette
