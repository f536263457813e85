// Every window that opens over the table hides what lies behind it: inside its frame the stage
// draws the same over the table as over nothing, on both variants.
#include "display/cycle/WindowCases.h"

namespace roulette::test {
namespace {

class OpaqueWindows : public WindowShell {};

// The panel on the stage that holds `item` (the item itself when it lies on the stage).
QGraphicsItem* panelHolding(QGraphicsItem* item, const QGraphicsItem* stageRoot) {
    while (item->parentItem() != nullptr && item->parentItem() != stageRoot) {
        item = item->parentItem();
    }
    return item;
}

TEST_P(OpaqueWindows, NothingBehindAnOpenWindowShowsThroughIt) {
    // Inside the frames' rounded corners, the largest of which is 14.
    constexpr double kCorner = 14;
    for (const Window& window : windows()) {
        SCOPED_TRACE(window.name);
        Clip* shown = window.open();
        ASSERT_NE(shown, nullptr);
        const auto* frame = shown->child<Clip>(QStringLiteral("bg"));
        ASSERT_NE(frame, nullptr);
        const QRect inside =
            frame->mapRectToScene(frame->boundingRect() | frame->childrenBoundingRect())
                .adjusted(kCorner, kCorner, -kCorner, -kCorner)
                .toAlignedRect()
                .intersected(QRect(0, 0, int(GlobalConfig::STAGE_WIDTH), int(GlobalConfig::STAGE_HEIGHT)));
        ASSERT_FALSE(inside.isEmpty());
        const QImage overTheTable = render();
        QGraphicsItem* panel = panelHolding(shown, stage);
        std::vector<QGraphicsItem*> hidden;
        for (QGraphicsItem* other : stage->childItems()) {
            if (other != panel && other->isVisible()) {
                other->setVisible(false);
                hidden.push_back(other);
            }
        }
        const QImage overNothing = render();
        for (QGraphicsItem* other : hidden) {
            other->setVisible(true);
        }
        int showingThrough = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                showingThrough += overTheTable.pixel(x, y) != overNothing.pixel(x, y);
            }
        }
        EXPECT_EQ(showingThrough, 0) << "of " << inside.width() * inside.height() << " pixels";
        shown->setVisible(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, OpaqueWindows, kBothVariants, variantName);

}  // namespace
}  // namespace roulette::test
