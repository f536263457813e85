#pragma once

#include "display/Clip.h"

namespace roulette {

class RacetrackArt;
class ShapeClip;

// The drawn European table of both views. Frame 1 is the main view's layout, frame 2 the
// zoomed view's (see TableGeometry). Each frame is a container "frame1" / "frame2" holding
// the cloth with its numbers and labels ("cloth"), one placeholder "dz" + index per spot
// giving its position, scale and rotation, the zero head mask `zeroMaskMC` and the racetrack
// panel `neighbourBetsMC`, and the outside spots' labels ("label" + index, its text in the
// property "text"), each in the language's words and no wider than its cell. Only the current
// frame's container is visible.
class BetTableArt : public Clip {
public:
    explicit BetTableArt(QGraphicsItem* parent = nullptr);

    [[nodiscard]] Clip* frameContainer(int view) const;
    // Writes the labels of both frames again in the language in force.
    void writeLabels();
    // The cell an outside spot's label lies in, in its frame container's coordinates.
    [[nodiscard]] static QRectF labelCell(int view, int index);
    // Parts of the current frame.
    [[nodiscard]] Clip* placeholder(int index) const;
    [[nodiscard]] ShapeClip* zeroMaskMC() const;
    [[nodiscard]] RacetrackArt* neighbourBetsMC() const;

protected:
    void frameChanged(int frameNumber) override;

private:
    void buildFrame(int view);
    void writeLabels(int view);
};

}  // namespace roulette
