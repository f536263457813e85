#pragma once

#include "display/Clip.h"

namespace roulette {

class TextField;

// A text that blinks while it plays: shown on frames 1 to 15, hidden on 16 to 30, so it
// blinks once a second at the stage frame rate. Takes no touches.
class BlinkMarker : public Clip {
public:
    static constexpr int kFrames = 30;

    BlinkMarker(const QString& text, double size, QGraphicsItem* parent = nullptr);

    // Replaces the text, the field sized to it and still centred on the marker's position.
    void setText(const QString& label);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool textShown() const;

protected:
    void frameChanged(int frameNumber) override;

private:
    TextField* field;
};

}  // namespace roulette
