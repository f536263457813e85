#pragma once

#include "display/ShapeClip.h"

#include <map>
#include <vector>

namespace roulette {

// Vector art with a drawing per frame: on every frame change it shows the paths given for
// that frame (a frame without paths shows nothing).
class FrameArt : public ShapeClip {
public:
    struct Part {
        QPainterPath path;
        QBrush fill;
        QPen stroke = QPen(Qt::NoPen);
    };

    explicit FrameArt(int frames, QGraphicsItem* parent = nullptr);

    void setFrameParts(int view, std::vector<Part> drawing);

protected:
    void frameChanged(int frameNumber) override;

private:
    std::map<int, std::vector<Part>> drawings;
};

}  // namespace roulette
