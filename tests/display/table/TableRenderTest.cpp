/*
 * Checks that what the two table views paint, where their spots lie and what a touch hits agree
 * with each other. Frame 1 is the main view and frame 2 the zoomed one; the parameterised cases
 * run once for each and compare rectangles in scene coordinates. The touch cases ask the pointer
 * router for the target at a point instead of sending a tap. Pictures of both frames and of the
 * racetrack are saved in the build directory.
 */
#include "display/PointerRouter.h"
#include "display/ShapeClip.h"
#include "games/BetTableArt.h"
#include "games/RacetrackArt.h"
#include "games/TableGeometry.h"
#include "tables/BetSpotCatalogue.h"

#include "TableFixture.h"

#include <QImage>
#include <QPainter>

namespace roulette::test {
namespace {

// A 10-inch 4:3 tablet shows the 1024-pixel stage over 8 inches: 7 mm is 35.3 stage pixels.
constexpr double kSevenMillimetres = 1024.0 / (8 * 25.4) * 7;

class TableRenderTest : public TableFixture, public testing::WithParamInterface<int> {
protected:
    BetSpots& table() const { return GetParam() == 2 ? *zoom : *main; }

    // The fixture starts with the zoomed view hidden, so frame 2 needs the swap before it can be
    // drawn or tapped.
    void showOnly() {
        main->setVisible(GetParam() == 1);
        zoom->setVisible(GetParam() == 2);
    }

    QImage render() {
        QImage image(768, 1024, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is filled before anything is drawn.
        image.fill(Qt::black);
        QPainter painter(&image);
        // Source and target have the same size, so one scene unit is one pixel and scene
        // coordinates can be used directly to sample the picture.
        scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
        return image;
    }

    [[nodiscard]] QRectF spotRect(int index) const { return table().spot(index)->target()->sceneBoundingRect(); }
};

TEST_P(TableRenderTest, FrameIsDrawnWithStacksAndEveryPlaceholderInsideTheCloth) {
    showOnly();
    pick(25);
    // Seven chips of 25 make 175, well within the 1000 the fixture opens with.
    for (int index : {2, 20, 48, 44, 92, 159, 165})
        tapSpot(index, &table());
    // The amount returned is not needed; the call makes the picture one of the table after a
    // result of 17.
    static_cast<void>(table().calculateWinnings(17));
    const QImage image = render();
    const QString file = QStringLiteral(ROULETTE_BINARY_DIR "/table-frame%1.png").arg(GetParam());
    EXPECT_TRUE(image.save(file));

    const QRectF cloth =
        table().art().child<Clip>(QStringLiteral("frame%1.cloth").arg(GetParam()))->sceneBoundingRect();
    for (int index : BetSpotCatalogue::spotIndices()) {
        Clip* place = table().art().placeholder(index);
        ASSERT_NE(place, nullptr) << index;
        // A unit square around the placeholder's origin, mapped to the scene, shows the area its
        // position and scale give it.
        const QRectF unit = place->mapRectToScene(QRectF(-0.5, -0.5, 1, 1));
        EXPECT_TRUE(cloth.contains(unit)) << index;
        // Half a pixel is allowed on each side of the spot for rounding; the cloth above gets no
        // such allowance.
        EXPECT_TRUE(spotRect(index).adjusted(-0.5, -0.5, 0.5, 0.5).contains(unit)) << index;
    }

    // Red 1, black 2 and the green zero, sampled in a corner of each cell, away from the text.
    auto sample = [&](int index) {
        const QRectF cell = TableGeometry::mapRect(GetParam(), TableGeometry::unitRect(index));
        return image.pixelColor((cell.topLeft() + QPointF(5, 5)).toPoint());
    };
    // Number 1 is spot 4 and number 2 is spot 5, just as 17 is spot 20.
    const QColor one = sample(4);
    const QColor two = sample(5);
    EXPECT_GT(one.red(), 150);
    EXPECT_LT(one.green(), 80);
    EXPECT_LT(two.red(), 60);
    EXPECT_LT(two.green(), 60);
    const QColor zero = image.pixelColor(
        TableGeometry::mapRect(GetParam(), TableGeometry::unitRect(2)).center().toPoint() + QPoint(0, 12));
    EXPECT_GT(zero.green(), zero.red());
}

TEST_P(TableRenderTest, NumberSpotsNeverOverlap) {
    std::vector<int> numbers(BetSpotCatalogue::STRAIGHTS.begin(), BetSpotCatalogue::STRAIGHTS.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        for (std::size_t j = i + 1; j < numbers.size(); ++j) {
            const QRectF overlap = spotRect(numbers[i]).intersected(spotRect(numbers[j]));
            // Neighbours may share a border, so a sliver is accepted: 0.01 along a side of 60 is
            // an area of 0.6 and passes, 0.02 is 1.2 and fails.
            EXPECT_LT(overlap.width() * overlap.height(), 1.0) << numbers[i] << " and " << numbers[j];
        }
    }
}

TEST_P(TableRenderTest, InsideSpotsLieOnTheLinesBetweenTheirNumbers) {
    for (int index = 52; index <= 159; ++index) {
        const QPointF centre = spotRect(index).center();
        // Streets, six lines and the first four sit on the outer edge, beside the rows' first numbers.
        const bool edge = (index >= 131 && index <= 153) || index == 159;
        for (int number : BetSpotCatalogue::numbers(index)) {
            // For a street of 4, 5 and 6 only 4 is checked, since 3 % 3 is 0 while 4 % 3 and 5 % 3
            // are not. A zero gives -1 % 3, which is -1 in C++, so it is skipped too.
            if (edge && (number - 1) % 3 != 0)
                continue;
            // Rectangles that merely share an edge do not intersect for Qt, hence the extra pixel
            // on every side.
            const QRectF cell = spotRect(*BetSpotCatalogue::straightIndex(number)).adjusted(-1, -1, 1, 1);
            // The spot touches every number it covers (the first of each row for edge spots).
            EXPECT_TRUE(cell.intersects(spotRect(index))) << index << " number " << number;
        }
        EXPECT_TRUE(table()
                        .art()
                        .child<Clip>(QStringLiteral("frame%1.cloth").arg(GetParam()))
                        ->sceneBoundingRect()
                        .contains(centre));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, TableRenderTest, testing::Values(1, 2),
                         [](const auto& item) { return "frame" + std::to_string(item.param); });

using ZoomedTouchTest = TableFixture;

// Every number of the zoomed view takes a finger anywhere in a 7 mm square around its middle.
TEST_F(ZoomedTouchTest, EveryNumberTakesASevenMillimetreTouch) {
    // With the main view hidden, a hit can only come from the zoomed table.
    main->setVisible(false);
    zoom->setVisible(true);
    const double half = kSevenMillimetres / 2;
    for (int index : BetSpotCatalogue::STRAIGHTS) {
        const QPointF centre = TableGeometry::mapRect(2, TableGeometry::unitRect(index)).center();
        // The middle and the four corners of the square, each about 17.6 pixels away from the
        // middle in both directions.
        for (QPointF offset :
             {QPointF(0, 0), QPointF(-half, -half), QPointF(half, -half), QPointF(-half, half), QPointF(half, half)}) {
            const auto hit = PointerRouter::hitTest(scene, centre + offset);
            EXPECT_EQ(hit.target, zoom->spot(index)) << index << " at " << offset.x() << "," << offset.y();
        }
    }
}

TEST_F(ZoomedTouchTest, RacetrackAreasTakeTheirOwnTouches) {
    zoom->setVisible(true);
    main->setVisible(false);
    zoom->showHideNeighbourSpecialBets();
    auto* track = dynamic_cast<RacetrackArt*>(zoom->racetrack());
    ASSERT_NE(track, nullptr);
    for (int k = 0; k < 40; ++k) {
        const QPainterPath path = track->areaPath(k);
        ASSERT_FALSE(path.isEmpty()) << k;
        // A point inside the area: the middle of its bounding box, or the mean of its outline.
        QPointF inside = path.boundingRect().center();
        // A bent area can leave the middle of its box outside itself. The point halfway between
        // those at a quarter and three quarters of the outline is tried instead, and the assertion
        // below stops the test if that is outside as well.
        if (!path.contains(inside))
            inside = path.pointAtPercent(0.25) * 0.5 + path.pointAtPercent(0.75) * 0.5;
        ASSERT_TRUE(path.contains(inside)) << k;
        // The path is in the track's own coordinates, so the point is mapped to the scene before
        // the hit test.
        EXPECT_EQ(PointerRouter::hitTest(scene, track->mapToScene(inside)).target, static_cast<Clip*>(track->area(k)))
            << k;
    }
    QImage image(768, 1024, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 768, 1024), QRectF(0, 0, 768, 1024));
    painter.end();
    EXPECT_TRUE(image.save(QStringLiteral(ROULETTE_BINARY_DIR "/table-racetrack.png")));
}

}  // namespace
}  // namespace roulette::test
