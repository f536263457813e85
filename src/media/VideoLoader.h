#pragma once

#include "display/Clip.h"

#include <QString>

namespace roulette {

class ShapeClip;
class TextField;

// A loading animation of the video: a dark box with one line of text (the child named as
// given) and a ring of dots that turns while the clip plays. It starts hidden and stopped.
class VideoLoader : public Clip {
public:
    static constexpr int kFrames = 24;
    static constexpr double kWidth = 360;
    static constexpr double kHeight = 44;

    explicit VideoLoader(const QString& textName, QGraphicsItem* parent = nullptr);

    [[nodiscard]] TextField& text() const { return *field; }

protected:
    void frameChanged(int frameNumber) override;

private:
    TextField* field;
    ShapeClip* ring;
};

}  // namespace roulette
