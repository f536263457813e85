#pragma once

#include "display/Clip.h"

#include <QString>

namespace roulette {

class ShapeClip;
class TextField;

// A loading animation of the video: a dark box with one line of text (the child named as
// given) and a ring of dots that turns while the clip plays. It starts hidden and stopped. A
// text too long for the box at its size is set smaller, down to kLeastTextSize, so that a
// language's longer words stay inside it.
class VideoLoader : public Clip {
public:
    static constexpr int kFrames = 24;
    static constexpr double kWidth = 360;
    static constexpr double kHeight = 44;
    static constexpr double kTextSize = 20;
    static constexpr double kLeastTextSize = 13;

    explicit VideoLoader(const QString& textName, QGraphicsItem* parent = nullptr);

    [[nodiscard]] TextField& text() const { return *field; }
    void setText(const QString& text);
    // Room for the text, right of the ring.
    [[nodiscard]] static double textRoom();

protected:
    void frameChanged(int frameNumber) override;

private:
    TextField* field;
    ShapeClip* ring;
};

}  // namespace roulette
