#include "display/ShapeClip.h"

#include <QGraphicsScene>
#include <QPainterPathStroker>

#include <gtest/gtest.h>

namespace roulette {
namespace {

// Art of several parts: overlapping fills, a ring whose hole is left out by the odd-even
// rule, a glyph path, a thick outline without fill and a thin one.
ShapeClip* layeredArt() {
    auto* clip = new ShapeClip;
    QPainterPath a;
    a.addRect(0, 0, 40, 30);
    clip->addPath(a, Qt::red);
    QPainterPath b;
    b.addEllipse(QPointF(40, 30), 15, 15);
    clip->addPath(b, Qt::blue, QPen(Qt::black, 2));
    QPainterPath ring;
    ring.addEllipse(QPointF(80, 20), 18, 18);
    ring.addEllipse(QPointF(80, 20), 9, 9);
    clip->addPath(ring, Qt::green);
    QPainterPath glyphs;
    glyphs.addText(QPointF(5, 75), QFont(QStringLiteral("DejaVu Sans"), 20), QStringLiteral("36"));
    clip->addPath(glyphs, Qt::white);
    QPainterPath frame;
    frame.addRect(60, 50, 35, 30);
    clip->addPath(frame, Qt::NoBrush, QPen(Qt::black, 6));
    QPainterPath hairline;
    hairline.moveTo(0, 90);
    hairline.lineTo(100, 95);
    clip->addPath(hairline, Qt::NoBrush, QPen(Qt::black, 0.5));
    return clip;
}

// The outline these parts make, united the plain way.
QPainterPath unitedOutline() {
    QPainterPath outline;
    QPainterPath a;
    a.addRect(0, 0, 40, 30);
    outline = outline.united(a);
    QPainterPath b;
    b.addEllipse(QPointF(40, 30), 15, 15);
    outline = outline.united(b);
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::BevelJoin);
    outline = outline.united(stroker.createStroke(b));
    QPainterPath ring;
    ring.addEllipse(QPointF(80, 20), 18, 18);
    ring.addEllipse(QPointF(80, 20), 9, 9);
    outline = outline.united(ring);
    QPainterPath glyphs;
    glyphs.addText(QPointF(5, 75), QFont(QStringLiteral("DejaVu Sans"), 20), QStringLiteral("36"));
    outline = outline.united(glyphs);
    QPainterPath frame;
    frame.addRect(60, 50, 35, 30);
    stroker.setWidth(6);
    outline = outline.united(stroker.createStroke(frame));
    QPainterPath hairline;
    hairline.moveTo(0, 90);
    hairline.lineTo(100, 95);
    stroker.setWidth(1);
    outline = outline.united(stroker.createStroke(hairline));
    return outline;
}

// True when the outline's answer changes within `reach` of the point: the united outline is
// the clipper's own approximation of the curves, so answers may differ that close to an edge.
bool nearEdge(const QPainterPath& outline, QPointF point, double reach) {
    const bool here = outline.contains(point);
    for (const QPointF step : {QPointF(reach, 0), QPointF(-reach, 0), QPointF(0, reach), QPointF(0, -reach)}) {
        if (outline.contains(point + step) != here) {
            return true;
        }
    }
    return false;
}

// Touches are tested part by part; the answer must be the one of the united outline, which
// shape() still returns for masks and clipping (up to a quarter of a pixel at the edges,
// since uniting flattens the curves).
TEST(ShapeClip, TakesTouchesWhereTheUnitedOutlineIs) {
    const std::unique_ptr<ShapeClip> clip(layeredArt());
    const QPainterPath outline = unitedOutline();
    int inside = 0;
    for (double y = -5.25; y < 105; y += 0.5) {
        for (double x = -5.25; x < 105; x += 0.5) {
            const QPointF point(x, y);
            const bool expected = outline.contains(point);
            ASSERT_EQ(clip->shape().contains(point), expected) << "at " << x << "," << y;
            if (clip->contains(point) != expected) {
                ASSERT_TRUE(nearEdge(outline, point, 0.25)) << "at " << x << "," << y;
            }
            inside += expected ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_FALSE(clip->contains({80, 20}));  // the hole of the ring
    EXPECT_FALSE(clip->contains({77, 65}));  // inside the unfilled frame
}

TEST(ShapeClip, ClearingLeavesNothingToTouch) {
    const std::unique_ptr<ShapeClip> clip(layeredArt());
    clip->clear();
    EXPECT_FALSE(clip->contains({10, 10}));
    EXPECT_TRUE(clip->shape().isEmpty());
    QPainterPath a;
    a.addRect(0, 0, 10, 10);
    clip->addPath(a, Qt::red);
    EXPECT_TRUE(clip->contains({5, 5}));
    EXPECT_TRUE(clip->shape().contains(QPointF(5, 5)));
}

// Under an ancestor that clips its children, what is drawn and left visible takes the touch:
// not the bounding rectangle within the clip, Qt's own rule, which lets a shape take touches
// meant for a neighbour inside its box.
TEST(ShapeClip, UnderAMaskWhatIsDrawnWithinTheClipDecides) {
    QGraphicsScene scene;
    QPainterPath maskArea;
    maskArea.addRect(0, 0, 60, 60);
    auto* mask = new ShapeClip(maskArea, Qt::white);
    mask->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    scene.addItem(mask);
    QPainterPath frame;
    frame.addRect(10, 10, 80, 80);
    auto* outline = new ShapeClip(frame, Qt::NoBrush, QPen(Qt::black, 4), mask);
    EXPECT_TRUE(outline->contains({10, 30}));
    EXPECT_TRUE(outline->contains({30, 11}));
    EXPECT_FALSE(outline->contains({30, 30}));  // inside the unfilled frame
    EXPECT_FALSE(outline->contains({90, 30}));  // on the frame, clipped away
    EXPECT_FALSE(outline->contains({70, 30}));
}

}  // namespace
}  // namespace roulette
