#pragma once

#include "app/FreshProcess.h"
#include "display/StageTestSupport.h"
#include "display/base/PointerEvents.h"
#include "platform/DocumentLoader.h"
#include "platform/Platform.h"
#include "platform/testing/TestPlatform.h"
#include "ui/Language.h"
#include "utilities/Debug.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace roulette::test {

// A 768 × 1024 stage in a view that takes real mouse events, the test platform on virtual
// time, the built-in language, and the trace collected in `trace`.
class PanelFixture : public testing::Test {
protected:
    PanelFixture() {
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) { trace.push_back(line); });
        showAtDesignScale(view);
    }

    ~PanelFixture() override {
        scene.clear();
        Debug::setSink(nullptr);
    }

    // Lets virtual time pass, running every timer, frame and answer due in it.
    void runFor(std::int64_t ms) { static_cast<void>(platform.scheduler.advance(ms)); }

    // Answers the oldest open request to `url` and delivers the answer.
    void answer(const std::string& url, const std::string& body) {
        ASSERT_TRUE(platform.http.respond(url, FakeHttpTransport::ok(body))) << url;
        runFor(1);
    }

    [[nodiscard]] bool traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }

    [[nodiscard]] bool tracedStart(const std::string& start) const {
        return std::any_of(trace.begin(), trace.end(),
                           [&](const std::string& line) { return line.starts_with(start); });
    }

    FreshProcess fresh;
    TestPlatform platform;
    Platform services = platform.platform();
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    std::vector<std::string> trace;
};

}  // namespace roulette::test
