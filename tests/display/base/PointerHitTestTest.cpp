/*
 * Compares PointerRouter::hitTest with a slow reference walk over a dense grid of points. The
 * fixture builds the same items twice, in the scene under test and in one that keeps Qt's default
 * index, because the reference relies on a sorted full listing. Both answers are turned into item
 * names before they are compared, since the two scenes hold different objects. A final check makes
 * sure the grid really reached the overlaps the scene was built for.
 */
#include "display/PointerRouter.h"

#include "display/Clip.h"
#include "display/ShapeClip.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <set>

namespace roulette {
namespace {

QPainterPath box(double x, double y, double w, double h) {
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

// Only ancestors are asked, not the item itself, and each one judges the point in its own
// coordinates, so a mask inside a rotated parent still cuts along its turned edges.
bool clippedAway(const QGraphicsItem& item, QPointF scenePos) {
    for (const QGraphicsItem* parent = item.parentItem(); parent != nullptr; parent = parent->parentItem()) {
        if ((parent->flags() & QGraphicsItem::ItemClipsChildrenToShape) != 0 &&
            !parent->contains(parent->mapFromScene(scenePos))) {
            return true;
        }
    }
    return false;
}

// The rule written the plain way: every item of the scene in stacking order, the first one
// under the finger that is not let through decides.
PointerRouter::Hit reference(const QGraphicsScene& scene, QPointF scenePos) {
    for (QGraphicsItem* item : scene.items(Qt::DescendingOrder)) {
        // isVisible() is false for children of a hidden parent as well. Opacity is not looked at,
        // so a fully transparent item still takes the hit.
        if (!item->isVisible() || !item->sceneBoundingRect().contains(scenePos) ||
            !item->contains(item->mapFromScene(scenePos)) || clippedAway(*item, scenePos)) {
            continue;
        }
        Clip* owner = nullptr;
        // The search starts at the item itself, so a Clip with its own art is its own owner. A
        // plain Qt item with no Clip above it ends the walk as a foreign hit.
        for (QGraphicsItem* up = item; up != nullptr && owner == nullptr; up = up->parentItem()) {
            owner = dynamic_cast<Clip*>(up);
        }
        if (owner == nullptr) {
            return {nullptr, true};
        }
        Clip* candidate = owner;
        // The walk goes on to the root and later matches overwrite earlier ones, so the outermost
        // clip with mouseChildren() off wins. For the art inside "ghost" the owner is the art, but
        // the candidate becomes "ghost".
        for (QGraphicsItem* up = owner->parentItem(); up != nullptr; up = up->parentItem()) {
            if (auto* clip = dynamic_cast<Clip*>(up); clip != nullptr && !clip->mouseChildren()) {
                candidate = clip;
            }
        }
        // A candidate that takes no touches does not end the search: the loop goes on to the next
        // item below, as at 120.25,120.25, where "through" gives way to "low".
        if (candidate->mouseEnabled()) {
            return {candidate, false};
        }
    }
    return {};
}

// Tied leaves the top-level items at equal z, so the order of adding decides; Stacked gives some
// of them z values that overrule it.
enum class TopLevels { Tied, Stacked };

struct Stacking {
    TopLevels topLevels;
    QGraphicsScene::ItemIndexMethod index;  // the stage's scene keeps none
};

// A scene with every stacking rule in play: siblings raised by z over later ones, children
// stacked behind their parent, transparent and hidden clips, masks (one inside a rotated
// parent), clips that let the finger through or keep it from their children, scaled art, and
// plain Qt items, over several top-level items. The reference answers come from the same
// scene built with Qt's index, whose full listing is sorted by stacking.
class PointerHitTest : public testing::TestWithParam<Stacking> {
protected:
    PointerHitTest() {
        scene.setItemIndexMethod(GetParam().index);
        populate(scene);
        populate(sorted);
    }

    void populate(QGraphicsScene& into) {
        const bool tied = GetParam().topLevels == TopLevels::Tied;
        auto* table = named(new Clip, "table");
        into.addItem(table);
        auto* low = table->addChild("low", named(new ShapeClip(box(0, 0, 200, 200), Qt::gray), "low"));
        // Overlaps "later" between 50 and 80 on both axes. There z 2 must win over the later
        // insertion.
        auto* raised = table->addChild("raised", named(new ShapeClip(box(20, 20, 60, 60), Qt::red), "raised"));
        raised->setZValue(2);
        table->addChild("later", named(new ShapeClip(box(50, 50, 60, 60), Qt::blue), "later"));
        // Reaches from 150 to 250 while its parent ends at 200, so it can only be hit on the part
        // that sticks out.
        auto* behind = low->addChild("behind", named(new ShapeClip(box(150, 150, 100, 100), Qt::green), "behind"));
        behind->setFlag(QGraphicsItem::ItemStacksBehindParent);
        auto* negative = low->addChild("negative", named(new ShapeClip(box(120, 10, 40, 40), Qt::cyan), "negative"));
        negative->setZValue(-5);  // still above its parent
        auto* ghost = table->addChild("ghost", named(new Clip, "ghost"));
        ghost->setOpacity(0);
        ghost->setMouseChildren(false);
        ghost->addChild("art", named(new ShapeClip(box(130, 100, 50, 50), Qt::white), "ghostArt"));
        // Covers most of the scene and would swallow the hits of its earlier siblings if
        // visibility were ignored, either here or for its child.
        auto* hidden = table->addChild("hidden", named(new ShapeClip(box(0, 0, 300, 300), Qt::black), "hidden"));
        hidden->setVisible(false);
        hidden->addChild("child", named(new ShapeClip(box(0, 0, 300, 300), Qt::black), "hiddenChild"));
        auto* through = table->addChild("through", named(new ShapeClip(box(90, 90, 40, 40), Qt::yellow), "through"));
        through->setMouseEnabled(false);
        auto* frame = table->addChild(
            "frame", named(new ShapeClip(box(10, 120, 60, 60), Qt::NoBrush, QPen(Qt::black, 6)), "frame"));
        frame->setScale(1.5);

        auto* turned = named(new Clip, "turned");
        turned->setPos(230, 60);
        turned->setRotation(30);
        into.addItem(turned);
        auto* mask = turned->addChild("mask", named(new ShapeClip(box(0, 0, 50, 50), Qt::white), "mask"));
        mask->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        mask->setMouseEnabled(false);
        // Reaches to 110 but the mask ends at 50, so only the part from 10 to 50 may be hit. The
        // mask itself takes no touches, which leaves its uncovered border open to items
        // underneath.
        mask->addChild("masked", named(new ShapeClip(box(10, 10, 100, 100), Qt::red), "masked"));
        auto* button = turned->addChild("button", named(new ShapeClip(box(0, 60, 80, 30), Qt::blue), "button"));
        button->addChild("label", named(new ShapeClip(box(5, 65, 30, 20), Qt::white), "label"));

        // Has no Clip among its ancestors, so it stands for the foreign result.
        auto* foreign = new QGraphicsRectItem(170, 170, 60, 40);
        into.addItem(foreign);
        auto* over = named(new ShapeClip(box(255, 0, 50, 240), Qt::magenta), "over");
        into.addItem(over);
        over->setOpacity(0);
        // With ties "over" lies on top because it was added last; here -1 sends it below the other
        // top-level items.
        if (!tied) {
            turned->setZValue(1);
            foreign->setZValue(3);
            over->setZValue(-1);
        }
    }

    // Hands back the pointer with its own type, so a clip can be named inside the addChild call
    // that uses it.
    template <class T>
    T* named(T* clip, const char* name) {
        clip->setName(QString::fromLatin1(name));
        return clip;
    }

    QGraphicsScene scene;
    QGraphicsScene sorted;
};

std::string nameOf(const PointerRouter::Hit& hit) {
    return hit.foreign ? "foreign" : hit.target != nullptr ? hit.target->name().toStdString() : "";
}

TEST_P(PointerHitTest, FindsWhatTheWholeStackingOrderFinds) {
    std::set<std::string> seen;
    // The quarter offset with steps of 2.5 keeps coordinates at .25 or .75, off the whole-number
    // edges of the unrotated, unscaled boxes, where rounding could decide.
    for (double y = -10.25; y < 320; y += 2.5) {
        for (double x = -10.25; x < 320; x += 2.5) {
            const QPointF point(x, y);
            const std::string expected = nameOf(reference(sorted, point));
            const std::string hit = nameOf(PointerRouter::hitTest(scene, point));
            ASSERT_EQ(hit, expected) << "at " << x << "," << y;
            seen.insert(hit);
        }
    }
    // Every rule decided some of the points.
    for (const char* name : {"", "foreign", "low", "raised", "later", "behind", "negative", "ghost", "frame", "masked",
                             "button", "label", "over"}) {
        // "through" and "mask" are missing from the list because they take no touches and so are
        // never an answer.
        EXPECT_TRUE(seen.count(name) == 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(TopLevelItems, PointerHitTest,
                         testing::Values(Stacking{TopLevels::Tied, QGraphicsScene::BspTreeIndex},
                                         Stacking{TopLevels::Stacked, QGraphicsScene::BspTreeIndex},
                                         Stacking{TopLevels::Tied, QGraphicsScene::NoIndex},
                                         Stacking{TopLevels::Stacked, QGraphicsScene::NoIndex}),
                         [](const auto& entry) {
                             return std::string(entry.param.topLevels == TopLevels::Tied ? "Tied" : "Stacked") +
                                    (entry.param.index == QGraphicsScene::NoIndex ? "WithoutIndex" : "");
                         });

}  // namespace
}  // namespace roulette
