#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace roulette {

// Where every spot of the European layout lies, for both frames of the table art.
//
// The layout is described once in grid units, upright: the numbers fill columns x 0..3 (the
// column of 1, 4, 7... first) and rows y 0..12 (row r holds 3r+1..3r+3), the zero head lies
// at y -1..0, the "2 to 1" spots at y 12..13, the dozens at x -1..0, the six even chances at
// x -2..-1 and the second even-money spots at x 3..4. Lines and corners between numbers
// carry the splits, streets, six lines and corners, 0.3 units wide.
//
// Frame 1 (main view) turns the layout a quarter left so that 0 is at the left head and the
// row of 3, 6, 9... on top, in the lower part of the 768 × 1024 stage; its cells are 52 × 45,
// 7 mm across on a 7.9-inch screen. Frame 2 (zoomed view) keeps it upright and fills the stage
// below the status panel; every number cell there is 104 × 58, the column at the right edge
// stays free for the docked betting options and the stage below y = 890 for the chip selector
// and the task bar.
class TableGeometry {
public:
    static constexpr double kFrame1CellWidth = 52;   // along the rows, stage pixels
    static constexpr double kFrame1CellHeight = 45;  // across them
    static constexpr double kFrame2CellWidth = 104;
    static constexpr double kFrame2CellHeight = 58;

    // The spot's rectangle in grid units; empty for an index that is no spot.
    [[nodiscard]] static QRectF unitRect(int index);
    // A point in grid units to table coordinates of a frame (1 or 2).
    [[nodiscard]] static QPointF map(int frame, QPointF unit);
    // A rectangle in grid units to the table rectangle it covers in a frame.
    [[nodiscard]] static QRectF mapRect(int frame, const QRectF& unit);
    // The whole layout (grid units -2..4 × -1..13) in a frame.
    [[nodiscard]] static QRectF layoutRect(int frame);

    // Position, scale and rotation that turn a unit square centred on the origin into the
    // spot's place in a frame, for an item whose rotation is applied before its scale.
    struct Placement {
        QPointF pos;
        double scaleX = 1;
        double scaleY = 1;
        double rotation = 0;
    };
    [[nodiscard]] static Placement placement(int frame, int index);

    // The outline of the zero head in table coordinates.
    [[nodiscard]] static QPainterPath zeroHead(int frame);
    // Where the racetrack's ring lies in a frame; its panel reaches `kRacetrackMargin` further,
    // to lines of the layout: the whole layout in frame 1, the rows from the second dozen on in frame 2.
    static constexpr double kRacetrackMargin = 8;
    [[nodiscard]] static QRectF racetrackRect(int frame);
    // Diameter of a stack chip on a frame's spots, before the holder's 1.2 scale.
    [[nodiscard]] static double stackChipDiameter(int frame);
};

}  // namespace roulette
