// roulette-mobile, headless, against a real roulette-studio whose faults take away what the
// player relies on: the game channel dropped and refused back for a while, the video server
// stopped. The client's observation shows the notice of each while it lasts and none after.
#include "e2e/HeadlessClient.h"
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include "support/WaitUntil.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// The index of the first line of the observation from `from` on with `event` whose members hold
// `holds`; -1 when none has been written yet.
int lineOf(const std::vector<QJsonObject>& lines, const QString& event,
           const std::function<bool(const QJsonObject&)>& holds, int from = 0) {
    for (int at = from; at < static_cast<int>(lines.size()); ++at) {
        if (lines[static_cast<std::size_t>(at)].value("event").toString() == event &&
            holds(lines[static_cast<std::size_t>(at)])) {
            return at;
        }
    }
    return -1;
}

bool connectionBanner(const QJsonObject& line, bool shown) {
    return line.value("name").toString() == "connection" && line.value("shown").toBool() == shown;
}

TEST(ChannelBanner, TellsOfTheLostChannelWhileTheStudioRefusesItAndGoesWhenTheClientIsBack) {
    StudioProcess studio({"--second-ms", "200", "--no-camera"});
    studio.start();
    HeadlessClient run;
    run.start(studio, "", 100);
    if (HasFatalFailure()) {
        return;
    }
    const QString& path = run.observePath;
    const auto open = [](const QJsonObject& line) { return line.value("state").toString() == "open"; };
    ASSERT_TRUE(waitUntil([&] { return lineOf(readObservation(path), "channel", open) >= 0; }, 20s));

    (void)studio.controlPost("/connections", QJsonObject{{"accept", false}});
    (void)studio.controlPost("/connections/drop");
    const auto shown = [](const QJsonObject& line) { return connectionBanner(line, true); };
    ASSERT_TRUE(waitUntil([&] { return lineOf(readObservation(path), "banner", shown) >= 0; }, 10s))
        << "no banner after the drop";
    (void)studio.controlPost("/connections", QJsonObject{{"accept", true}});

    const auto gone = [](const QJsonObject& line) { return connectionBanner(line, false); };
    ASSERT_TRUE(waitUntil([&] { return lineOf(readObservation(path), "banner", gone) >= 0; }, 15s))
        << "the banner stayed after the channel came back";
    const std::vector<QJsonObject> lines = readObservation(path);
    const int first = lineOf(lines, "banner", shown);
    const int goneAt = lineOf(lines, "banner", gone);
    EXPECT_LT(first, goneAt);
    EXPECT_TRUE(lines[static_cast<std::size_t>(first)].value("text").toString().startsWith(
        "Connection to the game lost | Restoring it: attempt 1 of 20"));
    EXPECT_GE(lineOf(lines, "channel", open, first), 0) << "gone only with the channel open again";
    EXPECT_EQ(lineOf(lines, "banner", shown, goneAt), -1);
    run.process.kill();
    (void)run.process.waitForFinished(5000);
    EXPECT_EQ(studio.stop(), 0);
}

// The studio's video server stops while the picture plays: the client tells of the missing
// picture once it has been gone a while, and no more once the server runs again and the
// picture is back (the client's own checks in between do not take the notice away early).
TEST(VideoNotice, TellsOfTheMissingPictureWhileTheStudiosVideoServerIsDownAndGoesWhenItIsBack) {
    StudioProcess studio({"--second-ms", "200"});
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << "the studio started no camera";
    HeadlessClient run;
    run.start(studio, "", 100);
    if (HasFatalFailure()) {
        return;
    }
    const QString& path = run.observePath;
    const auto playing = [](const QJsonObject& line) { return line.value("fps").toInt() > 0; };
    ASSERT_TRUE(waitUntil([&] { return lineOf(readObservation(path), "video_stats", playing) >= 0; }, 30s));
    const int stopped = static_cast<int>(readObservation(path).size());
    (void)studio.controlPost("/rtmp", QJsonObject{{"running", false}});
    const auto notice = [](bool shown) {
        return [shown](const QJsonObject& line) {
            return line.value("name").toString() == "video" && line.value("shown").toBool() == shown;
        };
    };
    ASSERT_TRUE(waitUntil([&] { return lineOf(readObservation(path), "banner", notice(true), stopped) >= 0; }, 30s))
        << "the missing picture was never told";
    const int told = lineOf(readObservation(path), "banner", notice(true), stopped);
    (void)studio.controlPost("/rtmp", QJsonObject{{"running", true}});
    ASSERT_TRUE(waitUntil([&] { return lineOf(readObservation(path), "banner", notice(false), told) >= 0; }, 40s))
        << "the notice stayed after the picture came back";
    const int gone = lineOf(readObservation(path), "banner", notice(false), told);
    EXPECT_TRUE(waitUntil([&] { return lineOf(readObservation(path), "video_stats", playing, gone) >= 0; }, 10s))
        << "the picture does not play again";
    const std::vector<QJsonObject> lines = readObservation(path);
    EXPECT_TRUE(lines[static_cast<std::size_t>(told)].value("text").toString().startsWith("Live picture unavailable"));
    const auto connected = [](const QJsonObject& line) {
        return line.value("status").toString() == "NetConnection.Connect.Success";
    };
    const int back = lineOf(lines, "video", connected, told);
    EXPECT_TRUE(back >= 0 && back < gone) << "the notice went before the video server was even reached again";
    EXPECT_EQ(lineOf(lines, "banner", notice(true), gone), -1);
    run.process.kill();
    (void)run.process.waitForFinished(5000);
    EXPECT_EQ(studio.stop(), 0);
}

}  // namespace
}  // namespace roulette::test
