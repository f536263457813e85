#pragma once

#include "display/TextField.h"
#include "games/NoticeBanner.h"
#include "utilities/GlobalConfig.h"

#include <gtest/gtest.h>

#include <QRectF>

#include <vector>

namespace roulette::test {

// A notice as the player must see it: its plate whole on the stage, and the title and every
// line inside the plate, clear of each other, in letters of at least 12 stage pixels.
inline void expectWholeAndLegible(const NoticeBanner& notice) {
    const QRectF stage(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    const Clip* plate = notice.child<Clip>(QStringLiteral("plate"));
    ASSERT_NE(plate, nullptr);
    const QRectF plateArea = plate->mapRectToScene(plate->drawnBounds());
    EXPECT_TRUE(stage.contains(plateArea));
    std::vector<QRectF> texts;
    for (const QGraphicsItem* item : notice.childItems()) {
        const auto* text = dynamic_cast<const TextField*>(item);
        if (text == nullptr || !text->isVisibleTo(&notice)) {
            continue;
        }
        const QRectF area = text->mapRectToScene(text->linesRect());
        EXPECT_TRUE(plateArea.contains(area)) << text->text().toStdString();
        for (const QRectF& other : texts) {
            EXPECT_FALSE(area.intersects(other)) << text->text().toStdString() << " lies over another text";
        }
        EXPECT_GE(text->format().size * text->sceneTransform().m11(), 12) << text->text().toStdString();
        texts.push_back(area);
    }
    EXPECT_GE(texts.size(), 2u) << "a title and at least one line";
}

}  // namespace roulette::test
