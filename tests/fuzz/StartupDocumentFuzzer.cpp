// The start-up chain with one of its documents taken from the fuzzer (the one
// ROULETTE_FUZZ_DOCUMENT names) and every other one a real answer of the casino: the chain
// runs to its end or fails, and what the shell then reads of the documents is read.
#include "app/FreshProcess.h"
#include "app/StartupChain.h"
#include "fuzz/FuzzSupport.h"
#include "media/VideoController.h"
#include "media/VideoDisplay.h"
#include "media/VideoSettings.h"
#include "platform/DocumentLoader.h"
#include "platform/EventDispatcher.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/FakeNetConnection.h"
#include "platform/testing/FakeNetStream.h"
#include "platform/testing/TestPlatform.h"
#include "platform/testing/VirtualScheduler.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "tables/BetSpotData.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/GlobalConfig.h"
#include "utilities/HtmlSubset.h"

#include <array>
#include <string_view>

namespace {

using namespace roulette;

struct Answer {
    std::string_view document;  // the name ROULETTE_FUZZ_DOCUMENT gives it
    std::string_view urlPart;   // what the request's address holds
    const char* body;
};

// In the order of the chain, so the first part an address holds names its document.
constexpr std::array kAnswers{
    Answer{"launch", "launcher", "<launch><user_id>u77</user_id><room>r1</room><table_id>t5</table_id></launch>"},
    Answer{"global_urls", "globalurls",
           "<globalurls><context_roulette>/cgibin/roulette</context_roulette><languages>/player/games/languages/"
           "</languages></globalurls>"},
    Answer{"settings", "settings.xml",
           "<settings><idlelimit roulette=\"4\"/><buffer_max>5</buffer_max><main_hub>rtmp://127.0.0.1/live"
           "</main_hub><backup_hubs>rtmp://127.0.0.2/live,rtmp://127.0.0.3/live</backup_hubs></settings>"},
    Answer{"language", "languages", "<language><error>Err #id#</error><bet_min>Min <b>bet</b></bet_min></language>"},
    Answer{"style", "styles", "<style><bg>112233</bg><text size=\"12\">F5AC02</text></style>"},
    Answer{"state", "state.jsp",
           "<state><table>Roulette One</table><table_bet_max_limit>500</table_bet_max_limit><error id=\"\"/></state>"},
    Answer{"bet_spot_data", "gamedata",
           "<gamedata><session>online</session><sitting>true</sitting><betcode id=\"0\" payout=\"35\" name=\"Zero\" "
           "winners=\"0\"/>"
           "<betcode id=\"109\" payout=\"8\" name=\"Corner 1/5\" winners=\"1,2,4,5\"/></gamedata>"},
    Answer{"table_config", "tableconfig",
           "<tableconfig><gameconfig-param demo=\"true\" low_mob=\"l\"/><straight_bet_min>1</straight_bet_min>"
           "</tableconfig>"},
};

// The shell's reads of a stored document: every element's name looked up as a key.
template <typename Store>
void readEveryKey(const Store& store) {
    fuzz::forEachElement(store.xml(), [&](const pugi::xml_node& element) {
        const std::string value = store.getProperty(element.name());
        (void)HtmlSubset::toRichText(value, 12, true);
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            (void)store.getAttribute(element.name(), attribute.name());
        }
    });
}

template <typename Store>
void readEveryNumber(const Store& store) {
    fuzz::forEachElement(store.xml(), [&](const pugi::xml_node& element) {
        (void)store.getProperty(element.name());
        (void)store.getPropertyAsNumber(element.name());
    });
}

// The video panel's part, which shows nothing.
class NoDisplay : public VideoDisplay, public VideoSurface {
public:
    VideoSurface& surface() override { return *this; }
    void showLoader() override {}
    void hideLoaders() override {}
    void setClicksEnabled(bool) override {}
    void showFrame(const VideoFrame&) override {}
    void clear() override {}
};

// The video started from the settings document as the shell starts it: connected to the main
// hub, the stream playing well, then a minute of its timers (settling, checks, re-checks).
void playVideo(const pugi::xml_document& settings) {
    TestPlatform test;
    Platform platform = test.platform(TestPlatform::Video::Fake);
    EventDispatcher events;
    NoDisplay display;
    VideoController video{platform, events, display};
    video.streams({"low", "med", "high"});
    video.application("live");
    video.bufferTime(Seconds(1));
    video.settings(settings);
    video.connectToMainHub();
    test.scheduler.runPending();
    if (FakeNetConnection* connection = test.lastVideoConnection()) {
        connection->acceptConnect();
        test.scheduler.runPending();
        if (FakeNetStream* stream = connection->lastStream()) {
            StreamReadings readings;
            readings.bufferLength = Seconds(1);
            readings.currentFps = 25;
            stream->setReadings(readings);
            stream->sendMetaData();
            test.scheduler.runPending();
        }
    }
    test.scheduler.advance(60'000);
    video.stopVideo();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshProcess fresh;
    fuzz::quietTrace();
    const std::string input = fuzz::text(data, size);
    GlobalConfig::GAME = "roulette";
    GlobalConfig::MOBILE = true;
    GlobalConfig::useHost("casino.test:8443");
    VirtualScheduler clock;
    FakeHttpTransport http{clock};
    http.setHandler([&](const HttpRequest& request) -> std::optional<HttpResult> {
        for (const Answer& answer : kAnswers) {
            if (request.url.find(answer.urlPart) != std::string::npos) {
                return FakeHttpTransport::ok(answer.document == ROULETTE_FUZZ_DOCUMENT ? input : answer.body);
            }
        }
        return FakeHttpTransport::status(404);
    });
    DocumentLoader loader{"assetLoader", http, clock};
    bool arrived = false;
    StartupChain::Hooks hooks;
    hooks.userFragment = [] { return std::string("&email="); };
    hooks.documentsArrived = [&] { arrived = true; };
    StartupChain chain{loader, hooks};
    chain.startFreePlay();
    clock.runPending();
    // Retries of a failed request wait on the clock; a minute covers all of them.
    clock.advance(60'000);
    if (!arrived) {
        return 0;
    }
    (void)chain.storeDocuments();
    readEveryNumber(State::getInstance());
    readEveryNumber(TableConfig::getInstance());
    readEveryKey(Language::getInstance());
    readEveryKey(Style::getInstance());
    fuzz::forEachElement(Style::getInstance().xml(), [](const pugi::xml_node& element) {
        (void)Style::getInstance().getPropertyAsColor(element.name());
    });
    if (const pugi::xml_document* gameData = chain.gameDataDocument()) {
        const BetSpotData spots = BetSpotData::parse(*gameData);
        for (const auto& code : spots.betcodes) {
            (void)spots.find(code.id);
            for (int result = 0; result <= 36; ++result) {
                (void)code.winsOn(result);
            }
        }
    }
    if (const pugi::xml_document* settings = chain.settingsDocument()) {
        const VideoSettings video = VideoSettings::read(*settings);
        fuzz::require(video.streamWaitingTime.count() >= 0 && video.waitingTime.count() >= 0,
                      "a video time is never negative");
        for (const double random : {0.0, 0.5, 0.999999}) {
            (void)video.mainHubServer(false, random);
            (void)video.mainHubServer(true, random);
        }
        playVideo(*settings);
    }
    return 0;
}
