#pragma once

#include "app/FreshProcess.h"
#include "display/StageTestSupport.h"
#include "display/base/PointerEvents.h"
#include "games/GameState.h"
#include "platform/testing/TestPlatform.h"
#include "stores/Balance.h"
#include "stores/State.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/GlobalConfig.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace roulette::test {

// A 768 × 1024 stage in a view that takes real mouse events, on virtual time, with the
// built-in texts and colours. Records the events a panel raises through `record`.
class BarsFixture : public testing::Test {
protected:
    void SetUp() override {
        GlobalConfig::STAGE_WIDTH = 768;
        GlobalConfig::STAGE_HEIGHT = 1024;
        showAtDesignScale(view);
    }

    void TearDown() override { scene.clear(); }

    template <class Dispatcher>
    void record(Dispatcher& source, std::initializer_list<const char*> types) {
        for (const char* type : types)
            source.addEventListener(type, [this](const EventParams& event) { events.push_back(event.type); });
    }
    [[nodiscard]] int count(const std::string& type) const {
        int n = 0;
        for (const auto& event : events)
            n += event == type ? 1 : 0;
        return n;
    }
    // A finger down and up on the middle of what the item and its children draw.
    void tapOn(const QGraphicsItem& item) {
        const QRectF drawn = item.sceneBoundingRect() | item.mapRectToScene(item.childrenBoundingRect());
        tap(view, drawn.center());
    }
    void advance(std::int64_t ms) { platform.scheduler.advance(ms); }

    FreshProcess fresh;
    TestPlatform platform;
    Platform services = platform.platform();
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    std::vector<std::string> events;
};

}  // namespace roulette::test
