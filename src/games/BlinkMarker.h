#pragma once

#include "display/Clip.h"

namespace roulette {

// A text that blinks while it plays: shown on frames 1 to 15, hidden on 16 to 30, so it
// blinks once a second at the stage frame rate. Takes no touches.
class BlinkMarker : public Clip {
public:
    static constexpr int kFrames = 30;

    BlinkMarker(const QString& text, double size, QGraphicsItem* parent = nullptr);

    [[nodiscard]] bool textShown() const;

protected:
    void frameChanged(int frameNumber) override;

private:
    Clip* text;
};

}  // namespace roulette
