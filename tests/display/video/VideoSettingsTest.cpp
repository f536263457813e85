/*
 * Turns small settings documents into VideoSettings values and checks what comes out: times,
 * buffer, server lists, the largest picture and the choice of a server. Each test goes through the
 * local read helper, from an XML string to a value that it compares or asks for a host. The random
 * number for the hub choice is passed in as an argument, so the tests need no clock, connection or
 * random source. The parameterised suites hold the limits, where one step more changes the result.
 */
#include "media/VideoSettings.h"

#include "VideoFixture.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <ostream>

namespace roulette::test {
namespace {

// A string that does not parse fails the test here but does not stop it, because EXPECT_TRUE lets
// the function go on to its return. The document dies when this returns, so the settings must own
// whatever the tests compare afterwards.
VideoSettings read(const char* text) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text));
    return VideoSettings::read(document);
}

TEST(VideoSettingsTest, ReadsTimesBufferBaseAndServerLists) {
    const VideoSettings settings = read(kVideoSettings);
    EXPECT_EQ(settings.bufferMax, Seconds(4));
    EXPECT_EQ(settings.streamWaitingTime, Milliseconds(3000));
    EXPECT_EQ(settings.waitingTime, Milliseconds(2000));
    EXPECT_EQ(settings.videoServers, (std::vector<std::string>{"v1", "v2"}));
    ASSERT_TRUE(settings.mainHub);
    EXPECT_EQ(settings.mainHub->hosts, (std::vector<std::string>{"h1", "h2", "h3"}));
    EXPECT_EQ(settings.mainHub->demo, "demohub");
    EXPECT_EQ(settings.mainHub->demoip, "demodirect");
}

// Spaces are kept and nothing between two commas is still an entry, so " a, b ,,c" gives four.
// Empty text gives one empty entry rather than an empty list.
TEST(VideoSettingsTest, ListEntriesStayAsTheyStandBetweenTheCommas) {
    EXPECT_EQ(VideoSettings::split(" a, b ,,c"), (std::vector<std::string>{" a", " b ", "", "c"}));
    EXPECT_EQ(VideoSettings::split(""), std::vector<std::string>{""});
}

// A missing or unreadable time gives zero, and a missing server list gives one empty name, just as
// splitting empty text does. An unreadable buffer_max becomes NaN instead, which equals nothing,
// not even itself, and so needs isnan.
TEST(VideoSettingsTest, NothingIsBuiltIn) {
    const VideoSettings settings = read("<settings><waiting_time>soon</waiting_time></settings>");
    EXPECT_EQ(settings.bufferMax, Seconds(0));
    EXPECT_EQ(settings.streamWaitingTime, Milliseconds(0));
    EXPECT_EQ(settings.waitingTime, Milliseconds(0));
    EXPECT_EQ(settings.videoServers, std::vector<std::string>{""});
    EXPECT_FALSE(settings.mainHub);
    EXPECT_TRUE(std::isnan(read("<settings><buffer_max>x</buffer_max></settings>").bufferMax.count()));
}

struct TimeCase {
    const char* text;
    Milliseconds read;
};

// GoogleTest finds this by the argument's namespace and prints the case's text when a case fails.
void PrintTo(const TimeCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class VideoTimes : public testing::TestWithParam<TimeCase> {};

TEST_P(VideoTimes, AreRoundedMillisecondsFromNothingToTheLongestTime) {
    const std::string times = std::string("<settings><stream_waiting_time>") + GetParam().text +
                              "</stream_waiting_time><waiting_time>" + GetParam().text + "</waiting_time></settings>";
    const VideoSettings settings = read(times.c_str());
    EXPECT_EQ(settings.streamWaitingTime, GetParam().read);
    EXPECT_EQ(settings.waitingTime, GetParam().read);
}

// Beyond the longest time, a number once read as a negative time (llround has no result for
// it), which a timer takes as no wait at all.
INSTANTIATE_TEST_SUITE_P(VideoSettingsTest, VideoTimes,
                         testing::Values(TimeCase{"1500.5", Milliseconds(1501)}, TimeCase{"-20", Milliseconds(0)},
                                         TimeCase{"86400000", VideoSettings::kLongestTime},
                                         TimeCase{"86400001", VideoSettings::kLongestTime},
                                         TimeCase{"9223372036854775807", VideoSettings::kLongestTime},
                                         TimeCase{"1e30", VideoSettings::kLongestTime}));

// A picture may be twice as wide and twice as high as the largest announced, within the ceiling
// that also holds where no size is announced.
struct PictureCase {
    // Goes inside the settings element as it stands; empty text stands for settings that announce
    // no size.
    const char* element;
    std::int64_t largestPicture;
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << '"' << c.element << '"';
}

class LargestPictures : public testing::TestWithParam<PictureCase> {};

TEST_P(LargestPictures, AreTwiceTheAnnouncedSizeEachWayWithinTheCeiling) {
    const std::string text = std::string("<settings>") + GetParam().element + "</settings>";
    EXPECT_EQ(read(text.c_str()).largestPicture, GetParam().largestPicture);
}

// 1280 x 720 doubles to 2560 x 1440 = 3,686,400 pixels and stands, while one more column gives
// 2562 x 1440 = 3,689,280 and is cut to the ceiling. A missing, negative or unreadable side also
// gives the ceiling, even where two negative sides would multiply to a positive area.
INSTANTIATE_TEST_SUITE_P(
    VideoSettingsTest, LargestPictures,
    testing::Values(PictureCase{"", kLargestPictureCeiling},
                    PictureCase{R"(<largest_picture width="640" height="480"/>)", 1280 * 960},
                    PictureCase{R"(<largest_picture width="1280" height="720"/>)", 2560 * 1440},
                    PictureCase{R"(<largest_picture width="1281" height="720"/>)", kLargestPictureCeiling},
                    PictureCase{R"(<largest_picture width="8192" height="8192"/>)", kLargestPictureCeiling},
                    PictureCase{R"(<largest_picture width="1e300" height="1e300"/>)", kLargestPictureCeiling},
                    PictureCase{R"(<largest_picture width="640"/>)", kLargestPictureCeiling},
                    PictureCase{R"(<largest_picture width="-640" height="-480"/>)", kLargestPictureCeiling},
                    PictureCase{R"(<largest_picture width="wide" height="480"/>)", kLargestPictureCeiling}));

struct HubCase {
    double random;
    bool demo;
    const char* server;
};

void PrintTo(const HubCase& c, std::ostream* out) {
    *out << "random " << c.random << (c.demo ? " on a demo table" : "");
}

class MainHubChoice : public testing::TestWithParam<HubCase> {};

// With three hosts the random number is cut into thirds: 0.3333 x 3 = 0.9999 is still the first
// host, 0.3334 x 3 = 1.0002 the second. On a demo table the number plays no part, or 0.5 would
// give h2.
TEST_P(MainHubChoice, EachEntryEquallyLikelyAndTheDemoHostOnADemoTable) {
    const VideoSettings settings = read(kVideoSettings);
    EXPECT_EQ(settings.mainHubServer(GetParam().demo, GetParam().random), GetParam().server);
}

INSTANTIATE_TEST_SUITE_P(VideoSettingsTest, MainHubChoice,
                         testing::Values(HubCase{0, false, "h1"}, HubCase{0.3333, false, "h1"},
                                         HubCase{0.3334, false, "h2"}, HubCase{0.6667, false, "h3"},
                                         HubCase{0.9999, false, "h3"}, HubCase{0.5, true, "demohub"}));

// 0.9 would fall on v2 if the number chose from this list too, so v1 shows that the first entry is
// taken regardless. With no demo address to put in its place, a demo table keeps the server it
// asked for.
TEST(VideoSettingsTest, WithoutMainHubServersTheFirstVideoServerServesEveryone) {
    const VideoSettings settings = read("<settings><videoservers>v1,v2</videoservers></settings>");
    EXPECT_EQ(settings.mainHubServer(false, 0.9), "v1");
    EXPECT_EQ(settings.mainHubServer(true, 0.9), "v1");
    EXPECT_EQ(settings.directServer(true, "asked"), "asked");
}

TEST(VideoSettingsTest, DirectConnectionsOfADemoTableGoToItsOwnHost) {
    const VideoSettings settings = read(kVideoSettings);
    EXPECT_EQ(settings.directServer(true, "asked"), "demodirect");
    EXPECT_EQ(settings.directServer(false, "asked"), "asked");
}

}  // namespace
}  // namespace roulette::test
