#pragma once

class QGraphicsScene;

namespace roulette {

// Fills the 768 × 1024 stage with a background and a title, for the window to show until the
// application's own screens exist.
void buildDemoStage(QGraphicsScene& scene);

}  // namespace roulette
