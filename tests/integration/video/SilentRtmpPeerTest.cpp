// An RTMP server that stops sending without closing: a proxy of ours in front of a real
// nginx-rtmp goes quiet (the connections stay open, nothing passes) before the connection
// check, before a play's open, or in the middle of a play. Every wait of the video must end
// within its deadline with the connection closed, and the event thread must never be held.
#include "app/FreshProcess.h"
#include "integration/video/NginxRtmpServer.h"
#include "integration/video/TestStreamPublisher.h"
#include "media/ffmpeg/FfmpegNetConnection.h"
#include "media/ffmpeg/StreamDecoder.h"
#include "support/EventLoopWatch.h"
#include "support/FaultyProxy.h"
#include "support/QtMessages.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;
using ffmpeg::FfmpegNetConnection;
using ffmpeg::StreamDecoder;

enum class QuietFrom { Check, Open, Play };

struct SilentCase {
    const char* name;
    QuietFrom from;
    const char* code;  // the status that ends the wait
};

class SilentRtmpPeer : public ::testing::TestWithParam<SilentCase> {
protected:
    void TearDown() override {
        stream.reset();
        connection.reset();
        EXPECT_TRUE(waitUntil([] { return StreamDecoder::runningWorkers() == 0; }, 5s));
    }

    [[nodiscard]] bool saw(std::string_view code) const {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    FreshProcess fresh;
    // No sound server here: the audio output stays silent, and Qt says so once per process.
    ExpectedQtWarning noSoundServer{"pa_context_connect"};
    NginxRtmpServer server;
    TestStreamPublisher publisher{server, "table"};
    FaultyProxy proxy{server.port()};
    std::vector<std::string> codes;
    std::unique_ptr<FfmpegNetConnection> connection;
    std::unique_ptr<NetStream> stream;
};

TEST_P(SilentRtmpPeer, TheWaitEndsWithinItsDeadlineAndTheEventThreadRunsOn) {
    const SilentCase& quiet = GetParam();
    const auto record = [this](std::string_view code) { codes.emplace_back(code); };
    connection = std::make_unique<FfmpegNetConnection>();
    connection->onStatus = record;
    if (quiet.from == QuietFrom::Check) {
        proxy.goSilent();
    }
    EventLoopWatch watch;
    connection->connect("rtmp://127.0.0.1:" + std::to_string(proxy.port()) + "/" + server.application(), {"g", "k"});
    ASSERT_TRUE(waitUntil([this] { return !codes.empty(); }, 15s)) << "the connection check never ended";
    if (quiet.from != QuietFrom::Check) {
        ASSERT_EQ(codes.front(), net_status::kConnectSuccess);
        stream = connection->createStream(1s, 5s, kLargestPictureCeiling);
        stream->onStatus = record;
        if (quiet.from == QuietFrom::Open) {
            proxy.goSilent();
        }
        stream->play("table");
        if (quiet.from == QuietFrom::Play) {
            ASSERT_TRUE(waitUntil([this] { return saw(net_status::kBufferFull); }, 15s));
            proxy.goSilent();
        }
    }

    // The deadlines are 10 seconds from the last byte; the bound leaves room for a loaded machine.
    EXPECT_TRUE(waitUntil([this, &quiet] { return saw(quiet.code); }, 20s)) << "still waiting on a silent server";
    EXPECT_FALSE(connection->connected());
    EXPECT_LT(watch.longestGap(), 1s) << "the event thread was held";
    EXPECT_GT(watch.ticks(), 100);
}

INSTANTIATE_TEST_SUITE_P(Waits, SilentRtmpPeer,
                         ::testing::Values(SilentCase{"ConnectionCheck", QuietFrom::Check, net_status::kConnectFailed},
                                           SilentCase{"PlayOpen", QuietFrom::Open, net_status::kConnectClosed},
                                           SilentCase{"PlayUnderWay", QuietFrom::Play, net_status::kConnectClosed}),
                         [](const ::testing::TestParamInfo<SilentCase>& param) { return param.param.name; });

}  // namespace
}  // namespace roulette::test
