/*
 * Stores a list of paths for each frame number and rebuilds the shape from it whenever the frame
 * changes.
 */
#include "games/FrameArt.h"

namespace roulette {

FrameArt::FrameArt(int frames, QGraphicsItem* parent) : ShapeClip(parent) {
    setTotalFrames(frames);
}

void FrameArt::setFrameParts(int view, std::vector<Part> drawing) {
    drawings[view] = std::move(drawing);
    // No frame change follows when the visible frame gets a new drawing, so it is redrawn here.
    if (view == currentFrame())
        frameChanged(view);
}

void FrameArt::frameChanged(int frameNumber) {
    clear();
    const auto found = drawings.find(frameNumber);
    if (found == drawings.end())
        return;
    for (const Part& part : found->second)
        addPath(part.path, part.fill, part.stroke);
}

}  // namespace roulette
