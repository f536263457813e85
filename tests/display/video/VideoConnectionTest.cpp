/*
 * Drives the video manager against a fake media server to pin down which host and stream it asks
 * for, what it traces, and when it reconnects. A test starts the manager with settings, then plays
 * the server's part by accepting, refusing or closing the connection or raising a stream status.
 * These events take effect when deliver() runs, so the checks on their results come after it. Time
 * moves only through runFor(), in milliseconds, which makes the five-second retry exact. The
 * latest connection and stream are looked up afresh after a reconnection, because a retry makes
 * new ones.
 */
#include "VideoFixture.h"

#include "display/TextField.h"
#include "games/NoticeBanner.h"
#include "media/VideoPicture.h"
#include "utilities/GUID.h"
#include "utilities/GlobalConfig.h"

#include <gmock/gmock.h>

#include <set>

namespace roulette::test {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

class VideoConnection : public VideoFixture {};

TEST_F(VideoConnection, SettingsConnectToAMainHubOnTheHighStreamWithAnIdentifierThenAKey) {
    // Read before start() so that the later check for one more shows that connecting draws exactly
    // one identifier.
    const std::uint64_t identifiers = GUID::counter();
    start();
    ASSERT_EQ(connection().connects().size(), 1u);
    const FakeNetConnection::Connect& request = connection().connects().front();
    const std::string server = lastServer();
    // Any of the three main hubs may be chosen, so the host is matched by pattern and the address
    // and trace are then compared with the host actually used.
    EXPECT_THAT(server, MatchesRegex("h[123]"));
    EXPECT_EQ(request.url, "rtmp://" + server + "/live");
    ASSERT_EQ(request.arguments.size(), 2u);
    EXPECT_THAT(request.arguments[0], MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
    // The whole part of the key has to end in 0: 1230.5 would match, 1235.5 would not.
    EXPECT_THAT(request.arguments[1], MatchesRegex("[0-9]+0\\.[0-9]+"));
    EXPECT_EQ(GUID::counter(), identifiers + 1);
    EXPECT_THAT(trace, ElementsAre("[VIDEO] CONNECTING TO MAIN HUB VIDEO SERVER - rtmp://" + server +
                                   "/live VIDEOSTREAM: high"));
    EXPECT_FALSE(video->videoStopped());
    EXPECT_FALSE(video->mouseEnabled());
    Clip* loader = video->child<Clip>(QStringLiteral("videoLoaderMC"));
    EXPECT_TRUE(loader->isVisible());
    EXPECT_EQ(video->child<TextField>(QStringLiteral("videoLoaderMC.loadingMsg"))->text(),
              QStringLiteral("Connecting to Live Video..."));
    EXPECT_EQ(video->child<TextField>(QStringLiteral("videoOpLoaderMC.label"))->text(),
              QStringLiteral("Optimising Video..."));
}

TEST_F(VideoConnection, SuccessAttachesAStreamToThePictureAndPlaysTheNameWithoutOuterBlanks) {
    // The blanks around the last name tell two uses apart: the trace still shows the trailing
    // blank, while the stream is asked to play the name without it.
    video->streams({"low", "med", " high "});
    start();
    trace.clear();
    connection().acceptConnect();
    deliver();
    EXPECT_THAT(trace, ElementsAre("[VIDEO] NET STATUS EVENT: NetConnection.Connect.Success",
                                   "[VIDEO] CONNECTION SUCCESS", "[VIDEO] CONNECT TO STREAM: high "));
    EXPECT_EQ(stream().bufferTime(), Seconds(1));
    EXPECT_EQ(stream().bufferMax(), Seconds(5));
    EXPECT_EQ(stream().largestPicture(), kLargestPictureCeiling);
    EXPECT_EQ(stream().surface(), video->video());
    EXPECT_THAT(stream().plays(), ElementsAre("high"));
    EXPECT_TRUE(video->waiting());
    EXPECT_FALSE(video->videoClosed());
    EXPECT_FALSE(video->streamAvailable());
}

TEST_F(VideoConnection, EveryStreamRefusesPicturesPastTwiceTheSizeTheSettingsAnnounce) {
    start(R"(<settings><videoservers>v1</videoservers><largest_picture width="640" height="480"/></settings>)");
    connection().acceptConnect();
    deliver();
    // Twice the announced width times twice the height, so the limit is 1,228,800 pixels, four
    // times the announced area.
    EXPECT_EQ(stream().largestPicture(), 1280 * 960);

    // A stream made by a switch after a stop is bound the same way.
    video->stopVideo();
    video->switchStream("down", false);
    // Two streams on one connection: the switch reuses the open connection, so the limit has to be
    // set per stream and not just once on connecting.
    EXPECT_EQ(connection().streamsMade(), 2u);
    EXPECT_EQ(stream().largestPicture(), 1280 * 960);
}

TEST_F(VideoConnection, EveryStatusIsTracedAndAFullBufferEnablesClicks) {
    startPlaying();
    trace.clear();
    // None of these three may enable clicks, and the last shows that a status needing no reaction
    // is traced too.
    for (const char* code : {net_status::kPlayStart, net_status::kBufferEmpty, "NetStream.Seek.Notify"}) {
        stream().raiseStatus(code);
    }
    deliver();
    EXPECT_FALSE(video->mouseEnabled());
    stream().raiseStatus(net_status::kBufferFull);
    deliver();
    EXPECT_TRUE(video->mouseEnabled());
    EXPECT_THAT(trace, ElementsAre("[VIDEO] NET STATUS EVENT: NetStream.Play.Start",
                                   "[VIDEO] NET STATUS EVENT: NetStream.Buffer.Empty",
                                   "[VIDEO] NET STATUS EVENT: NetStream.Seek.Notify",
                                   "[VIDEO] NET STATUS EVENT: NetStream.Buffer.Full"));
}

TEST_F(VideoConnection, HighStreamNotFoundWrapsToLowAndAsksTheSameServerFiveSecondsLater) {
    startPlaying();
    const std::string server = lastServer();
    FakeNetStream& high = stream();
    trace.clear();
    high.raiseStatus(net_status::kPlayStreamNotFound);
    deliver();
    EXPECT_THAT(trace, ElementsAre("[VIDEO] NET STATUS EVENT: NetStream.Play.StreamNotFound",
                                   "[VIDEO] STREAM NOT FOUND: high TRYING ANOTHER FEED: low"));
    EXPECT_TRUE(video->videoClosed());
    // The names run low, med, high, so the step after the last one wraps to the first. The name
    // changes at once, although the new request waits for the timer.
    EXPECT_EQ(video->streamName(), "low");
    runFor(4999);
    EXPECT_EQ(platform.videoConnectionsMade(), 1u);
    // Emptied one millisecond before the retry is due, so that the "auto" found afterwards can
    // only have been written by the reconnection itself.
    GlobalConfig::VIDEO_QUALITY = "";
    runFor(1);
    ASSERT_EQ(platform.videoConnectionsMade(), 2u);
    EXPECT_EQ(lastServer(), server);
    EXPECT_EQ(connection().connects().back().arguments.size(), 2u);
    EXPECT_EQ(trace.back(), "[VIDEO] CONNECTING TO VIDEO SERVER -- rtmp://" + server + "/live VIDEOSTREAM: low");
    EXPECT_EQ(GlobalConfig::VIDEO_QUALITY, "auto");

    connection().acceptConnect();
    deliver();
    EXPECT_THAT(stream().plays(), ElementsAre("low"));
    EXPECT_FALSE(video->videoClosed());
    // Attached: the reconnection has stopped.
    runFor(5000);
    EXPECT_EQ(platform.videoConnectionsMade(), 2u);
}

TEST_F(VideoConnection, EachStreamNotFoundMovesOnAndTheLowOneGoesBackToHigh) {
    startAvailable();
    // Starting from high, the rounds give low, med and high again. Each round must end with a
    // stream attached, because the next not-found status is raised on it; as that stream is new,
    // its list of plays holds a single name.
    for (const char* next : {"low", "med", "high"}) {
        stream().raiseStatus(net_status::kPlayStreamNotFound);
        deliver();
        runFor(5000);
        connection().acceptConnect();
        deliver();
        playWell();
        EXPECT_THAT(stream().plays(), ElementsAre(next));
    }
}

TEST_F(VideoConnection, ClosedConnectionIsRetriedEveryFiveSecondsUntilAStreamIsAttached) {
    startPlaying();
    const std::string server = lastServer();
    trace.clear();
    connection().serverClose();
    deliver();
    EXPECT_THAT(trace,
                ElementsAre("[VIDEO] NET STATUS EVENT: NetConnection.Connect.Closed", "[VIDEO] CONNECTION CLOSED"));
    EXPECT_TRUE(video->videoClosed());
    runFor(5000);
    connection().refuseConnect();
    deliver();
    EXPECT_TRUE(traced("[VIDEO] CONNECTION FAILED"));
    // At 10 s the silent stream has also been stepped down to the medium one.
    runFor(5000);
    // One connection from the start, one at 5 s that was refused, and one at 10 s: a refusal
    // leaves the retry running.
    EXPECT_EQ(platform.videoConnectionsMade(), 3u);
    EXPECT_EQ(lastServer(), server);
    EXPECT_THAT(trace.back(), "[VIDEO] CONNECTING TO VIDEO SERVER -- rtmp://" + server + "/live VIDEOSTREAM: med");
    connection().acceptConnect();
    deliver();
    // Long enough for four more retries, so an unchanged count shows that attaching the stream
    // ended them.
    runFor(20000);
    EXPECT_EQ(platform.videoConnectionsMade(), 3u);
}

TEST_F(VideoConnection, AFailedFirstConnectionIsNotRetriedAndTheNoticeTakesTheLoadersPlace) {
    start();
    connection().refuseConnect();
    deliver();
    EXPECT_TRUE(video->videoClosed());
    // Twelve retry periods pass without a second connection: a refusal alone does not start the
    // retry, which needs an earlier close or a stream that was not found.
    runFor(60000);
    EXPECT_EQ(platform.videoConnectionsMade(), 1u);
    EXPECT_FALSE(video->child<Clip>(QStringLiteral("videoLoaderMC"))->isVisible());
    EXPECT_TRUE(video->notice().isVisible());
    // The refresh button's way: a new main hub connection.
    video->connectToMainHub();
    EXPECT_EQ(platform.videoConnectionsMade(), 2u);
}

TEST_F(VideoConnection, MainHubReconnectReportsTheOpenConnectionClosedSoAFailureIsRetried) {
    startPlaying();
    // The token outlives its stream, so its expiry shows that the old stream is gone as soon as
    // the call returns, before any event is delivered.
    const OwnerToken old = stream().token();
    video->connectToMainHub();
    EXPECT_TRUE(old.expired());
    // Taken after the reconnect, which may have chosen another hub; the retry has to return to
    // this one.
    const std::string server = lastServer();
    connection().refuseConnect();
    deliver();
    EXPECT_TRUE(traced("[VIDEO] CONNECTION CLOSED"));
    EXPECT_TRUE(traced("[VIDEO] CONNECTION FAILED"));
    runFor(5000);
    EXPECT_EQ(platform.videoConnectionsMade(), 3u);
    EXPECT_EQ(lastServer(), server);
}

TEST_F(VideoConnection, ThreeMainHubHostsAreAllReached) {
    start();
    std::set<std::string> reached{lastServer()};
    // Enough attempts that, if hosts were drawn evenly and independently, missing one would have a
    // chance below one in ten billion. Comparing whole sets also rules out a host outside the
    // three.
    for (int attempt = 0; attempt < 60; ++attempt) {
        video->connectToMainHub();
        reached.insert(lastServer());
    }
    EXPECT_EQ(reached, (std::set<std::string>{"h1", "h2", "h3"}));
}

TEST_F(VideoConnection, ADemoTableUsesItsOwnHosts) {
    GlobalConfig::DEMO = true;
    start();
    EXPECT_EQ(lastServer(), "demohub");
    // The demo host replaces the one passed in, while the application name is kept.
    video->createConnection("elsewhere", "app");
    EXPECT_EQ(connection().connects().back().url, "rtmp://demodirect/app");
}

TEST_F(VideoConnection, WithoutMainHubServersTheFirstVideoServerIsUsedAndDirectConnectionsDefaultToTheSetting) {
    GlobalConfig::DEFAULT_VIDEO_HOST = "default.host";
    start("<settings><buffer_max>4</buffer_max><videoservers>v1,v2</videoservers></settings>");
    EXPECT_EQ(lastServer(), "v1");
    video->createConnection();
    // With no arguments the application name is empty, so the address ends at the slash after the
    // default host.
    EXPECT_EQ(connection().connects().back().url, "rtmp://default.host/");
    EXPECT_EQ(trace.back(), "[VIDEO] CONNECTING TO VIDEO SERVER -- rtmp://default.host/ VIDEOSTREAM: high");
}

TEST_F(VideoConnection, WithoutVideoConnectionsNothingConnectsNorStops) {
    TestPlatform silent;
    Platform none = silent.platform();
    VideoManager placeholder(none);
    placeholder.streams({"low", "med", "high"});
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kVideoSettings));
    placeholder.videoSettings(document);
    placeholder.connectToMainHub();
    placeholder.switchStream("reload");
    placeholder.stopVideo();
    // Still false after stopVideo(): with nothing to connect through, the stop leaves the state
    // untouched.
    EXPECT_FALSE(placeholder.videoStopped());
    EXPECT_EQ(placeholder.delay(), std::chrono::seconds(0));
    EXPECT_TRUE(trace.empty());
    // The settings are kept even though no connection can be made from them.
    EXPECT_EQ(std::string(placeholder.videoSettings().document_element().name()), "settings");
}

}  // namespace
}  // namespace roulette::test
