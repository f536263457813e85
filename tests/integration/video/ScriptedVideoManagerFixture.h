#pragma once

#include "integration/video/RecordedVideoCodes.h"
#include "integration/video/VideoManagerFixture.h"

namespace roulette::test {

// The video manager with a buffer time of 1 s on the application "live" of an RTMP server of
// the test's own, with every status code it raises recorded.
class ScriptedVideoManagerFixture : public VideoManagerFixture {
protected:
    ScriptedVideoManagerFixture() : VideoManagerFixture(Seconds(1)) {
        manager->application("live");
        manager->reportTo(&report);
    }

    RecordedVideoCodes report;
};

}  // namespace roulette::test
