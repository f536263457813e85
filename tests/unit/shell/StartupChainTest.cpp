/*
 * Runs the StartupChain against a fake casino and checks the documents it asks for, their order,
 * and what it does on failures, restarts and server errors. The chain goes from the launch to the
 * URL list and settings, then to the texts and styles, and last to the three table documents. The
 * fixture answers requests from a map of paths and records trace lines, failures and hook calls,
 * which the tests compare after clock.runPending() has played the whole exchange. GlobalConfig,
 * Config, GameState and Debug are global state, so the fixture sets them up for each test.
 * serverError() is checked apart from the chain, on parsed documents alone.
 */
#include "app/StartupChain.h"

#include "app/FreshProcess.h"
#include "games/GameState.h"
#include "platform/DocumentLoader.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/VirtualScheduler.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace roulette {
namespace {

// Has to match the host given to useHost() in the fixture, since the fake casino cuts this prefix
// off each URL by its length.
const std::string kServer = "https://casino.test:8443";

const char* const kLaunch = "<launch><user_id>u77</user_id><room>r1</room><table_id>t5</table_id></launch>";
// An empty list leaves the built-in paths in force, so the chain's later requests go to the
// defaults in the fixture's map.
const char* const kEmptyList = "<globalurls/>";
// Each entry replaces a default path. The state and game data paths are put behind the context, so
// "/st.jsp" is requested as "/ctx/st.jsp", while "/tc.jsp" is used as it stands. The language and
// style entries are folders, to which the file name is added.
const char* const kFullList =
    "<globalurls><context_roulette>/ctx</context_roulette><languages>/lang/</languages><styles>/sty/</styles>"
    "<logging>/log.jsp</logging><table_config>/tc.jsp</table_config><balance>/bal.jsp</balance>"
    "<roulette_state>/st.jsp</roulette_state><roulette_gamedata>/gd.jsp</roulette_gamedata>"
    "<roulette_placebets>/pb.jsp</roulette_placebets><roulette_history>/hi.jsp</roulette_history></globalurls>";
const char* const kSettings = "<settings><idlelimit roulette=\"4\"/></settings>";
const char* const kState = "<state><table>Roulette One</table><table_bet_max_limit>500</table_bet_max_limit></state>";
const char* const kTableConfig = "<tableconfig><gameconfig-param demo=\"true\" low_mob=\"l\"/></tableconfig>";

// The chain against a fake casino that answers every request from a table of documents,
// by the path of the request; a path in `failing` always fails.
class StartupChainTest : public testing::Test {
protected:
    // The members are built before this body runs, so FreshProcess is in place before the global
    // values are set. The chain is created last, when the answers and hooks are ready.
    StartupChainTest() {
        GlobalConfig::GAME = "roulette";
        GlobalConfig::MOBILE = true;
        GlobalConfig::AFFILIATE_ID = "aff1";
        GlobalConfig::useHost("casino.test:8443");
        // A state other than INITIALISING, so that a test can see the chain change it.
        GameState::state(GameState::MOBILE_FREE_PLAY);
        Debug::setStandardErrorEnabled(false);
        // The sink is global and refers to this fixture, so the destructor has to take it out
        // again.
        Debug::setSink([this](const std::string& line) { trace.push_back(line); });
        documents = {
            {"/cgibin/mobile_launcher.jsp", kLaunch},
            {"/player/mobileGameLauncher.jsp", kLaunch},
            {"/player/games/assets/globalurls.xml", kEmptyList},
            {"/player/games/assets/settings.xml", kSettings},
            {"/player/games/languages/en.xml", "<language><error>Err #id#</error></language>"},
            {"/player/games/styles/generic.xml", "<style><bg>112233</bg></style>"},
            {"/cgibin/roulette/state.jsp", kState},
            {"/cgibin/roulette/gamedata.jsp", "<gamedata/>"},
            {"/cgibin/tableconfig.jsp", kTableConfig},
        };
        // Looks into the maps at the time of each request, so a test can change an answer or a
        // failure after the fixture is built, even between two runs.
        http.setHandler([this](const HttpRequest& request) -> std::optional<HttpResult> {
            std::string path = request.url.substr(kServer.size());
            // Drops the query, so the map needs the bare path: a request for
            // ".../gamedata.jsp?table_id=t5" is looked up as "/cgibin/roulette/gamedata.jsp".
            path = path.substr(0, path.find('?'));
            // Checked before the documents, so a path can fail although an answer for it exists. A
            // path that is in neither map gets a 404.
            if (failing.count(path) != 0) {
                return FakeHttpTransport::transportError();
            }
            const auto found = documents.find(path);
            return found == documents.end() ? FakeHttpTransport::status(404) : FakeHttpTransport::ok(found->second);
        });
        StartupChain::Hooks hooks;
        // Added to the end of the free-play launch URL, which is why the expected URLs end in
        // "&email=".
        hooks.userFragment = [] { return std::string("&email="); };
        hooks.keepUserId = [this](const std::string& id) { keptUserIds.push_back(id); };
        hooks.textsRequested = [this] { ++backgrounds; };
        hooks.documentsArrived = [this] { ++arrivals; };
        hooks.failed = [this](const StartupChain::Failure& failure) { failures.push_back(failure); };
        chain = std::make_unique<StartupChain>(loader, hooks);
    }
    ~StartupChainTest() override {
        // The chain goes first, while the loader, transport and clock it works with still exist.
        // The sink is removed before the trace it writes to is destroyed.
        chain.reset();
        Debug::setSink(nullptr);
    }

    // Every URL requested, in order, once per request (retries of a failing one included).
    [[nodiscard]] std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& sent : http.requests()) {
            out.push_back(sent.request.url);
        }
        return out;
    }
    // Compares whole lines, so text missing from or added to the end of a line is noticed as well.
    [[nodiscard]] bool traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }

    // The order of these members matters: the transport takes the clock, and the loader takes
    // both. Destruction runs the other way round, so none of them outlives what it refers to.
    FreshProcess fresh;
    VirtualScheduler clock;
    FakeHttpTransport http{clock};
    DocumentLoader loader{"assetLoader", http, clock};
    // The body to answer with, by path without server or query. Tests overwrite entries or add new
    // ones.
    std::map<std::string, std::string> documents;
    // Paths that give a transport error on every attempt until they are removed.
    std::set<std::string> failing;
    std::unique_ptr<StartupChain> chain;
    std::vector<std::string> trace;
    std::vector<std::string> keptUserIds;
    std::vector<StartupChain::Failure> failures;
    // Counts of the textsRequested and documentsArrived calls. Counting instead of setting a flag
    // shows a hook that is called twice.
    int backgrounds = 0;
    int arrivals = 0;
};

TEST_F(StartupChainTest, FreePlayWithAnEmptyUrlListRequestsEveryDocumentInOrder) {
    // The start only sends the launch. The answers and all later steps happen while the clock runs
    // its pending work.
    chain->startFreePlay();
    clock.runPending();
    // The table id in the last three URLs comes from the launch's answer, so those requests cannot
    // be built any earlier. The launch has no vt_id, and the parameter is sent empty.
    EXPECT_EQ(urls(), (std::vector<std::string>{
                          kServer + "/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=aff1&email=",
                          kServer + "/player/games/assets/globalurls.xml",
                          kServer + "/player/games/assets/settings.xml",
                          kServer + "/player/games/languages/en.xml",
                          kServer + "/player/games/styles/generic.xml",
                          kServer + "/cgibin/roulette/state.jsp?table_id=t5&vt_id=",
                          kServer + "/cgibin/roulette/gamedata.jsp?table_id=t5",
                          kServer + "/cgibin/tableconfig.jsp?table_id=t5&vt_id=",
                      }));
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(chain->step(), StartupChain::Step::Done);
    EXPECT_EQ(GlobalConfig::USER_ID, "u77");
    EXPECT_EQ(GlobalConfig::ROOM_ID, "r1");
    EXPECT_EQ(GlobalConfig::TABLE_ID, "t5");
    // The id from the launch is handed to the hook exactly once.
    EXPECT_EQ(keptUserIds, std::vector<std::string>{"u77"});
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(GameState::state(), GameState::INITIALISING);
    EXPECT_EQ(Language::getInstance().getProperty("error"), "Err #id#");
    EXPECT_EQ(Style::getInstance().getProperty("bg"), "112233");
}

TEST_F(StartupChainTest, AFullUrlListMovesTheLaterDocuments) {
    documents["/player/games/assets/globalurls.xml"] = kFullList;
    documents["/lang/en.xml"] = "<language/>";
    documents["/sty/generic.xml"] = "<style/>";
    documents["/ctx/st.jsp"] = kState;
    documents["/ctx/gd.jsp"] = "<gamedata/>";
    documents["/tc.jsp"] = kTableConfig;
    chain->startFreePlay();
    clock.runPending();
    const auto sent = urls();
    ASSERT_EQ(sent.size(), 8u);
    // The first three requests are the launch, the URL list and the settings. They are sent before
    // the list is known, so it cannot move them and they are skipped here.
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 3, sent.end()), (std::vector<std::string>{
                                                                          kServer + "/lang/en.xml",
                                                                          kServer + "/sty/generic.xml",
                                                                          kServer + "/ctx/st.jsp?table_id=t5&vt_id=",
                                                                          kServer + "/ctx/gd.jsp?table_id=t5",
                                                                          kServer + "/tc.jsp?table_id=t5&vt_id=",
                                                                      }));
    EXPECT_EQ(arrivals, 1);
}

TEST_F(StartupChainTest, RealPlayUsesTheExtendedLauncherPathAndKeepsTheSessionOutOfTheTrace) {
    // Adds a query with a session to the path, which real play then uses as its launch URL. The
    // session has to reach the server unchanged but must not be seen in the trace.
    GlobalConfig::REAL_PLAY_PATH += "?game=black&JSESSIONID=s3cr3t";
    chain->startRealPlay();
    clock.runPending();
    ASSERT_FALSE(http.requests().empty());
    EXPECT_EQ(http.requests()[0].request.url, kServer + "/player/mobileGameLauncher.jsp?game=black&JSESSIONID=s3cr3t");
    // The line is still written and the parameter's name kept; only the value behind it is
    // missing.
    EXPECT_TRUE(traced("REAL PLAY URL: " + kServer + "/player/mobileGameLauncher.jsp?game=black&JSESSIONID="));
    for (const auto& line : trace) {
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    }
    EXPECT_TRUE(keptUserIds.empty());  // only a free-play launch hands its id to the start screen
    EXPECT_EQ(arrivals, 1);
}

// Runs the same test for both kinds of launch. The parameter is a pointer to the start method, so
// the test body does not need to know which one it calls.
class StartupChainLaunch : public StartupChainTest, public testing::WithParamInterface<void (StartupChain::*)()> {};

// Two connections beside the launch's are asked for as soon as the launch is sent, once per
// chain, so the three documents of the widest step wait for no handshake.
TEST_P(StartupChainLaunch, OpensTheConnectionsForTheWidestStepWhileTheLaunchRuns) {
    // Needed for the real-play run; the free-play launch is built from another path.
    GlobalConfig::REAL_PLAY_PATH += "?game=social&JSESSIONID=s1";
    ((*chain).*GetParam())();
    const std::vector<FakeHttpTransport::OpenedAhead> expected{{kServer, 2, 1}};
    // Checked before the clock runs, when only the launch has been sent, and again after the chain
    // has finished, so that a second opening in a later step would fail the test.
    EXPECT_EQ(http.connectionsOpenedAhead(), expected);
    EXPECT_EQ(http.requestCount(), 1u);
    clock.runPending();
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(http.connectionsOpenedAhead(), expected);
}

INSTANTIATE_TEST_SUITE_P(FreeAndRealPlay, StartupChainLaunch,
                         testing::Values(&StartupChain::startFreePlay, &StartupChain::startRealPlay));

// Requests are traced with their full URL and answers with their full body, as long as these hold
// no session.
TEST_F(StartupChainTest, TracesTheChainsLines) {
    chain->startFreePlay();
    clock.runPending();
    EXPECT_TRUE(traced("FREE PLAY URL: " + kServer +
                       "/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=aff1&email="));
    EXPECT_TRUE(traced(std::string("FREE PLAY RESPONSE: ") + kLaunch));
    EXPECT_TRUE(traced("[SERVER] STATE: " + kServer + "/cgibin/roulette/state.jsp?table_id=t5&vt_id="));
    EXPECT_TRUE(traced("[SERVER] TABLE CONFIG: " + kServer + "/cgibin/tableconfig.jsp?table_id=t5&vt_id="));
    EXPECT_TRUE(traced(std::string("[SERVER] STATE RESPONSE: ") + kState));
    EXPECT_TRUE(traced(std::string("[SERVER] TABLE CONFIG RESPONSE: ") + kTableConfig));
}

// A document and the step a failure of it is reported under. Documents requested together share a
// step.
struct FailingDocument {
    const char* path;
    StartupChain::Step step;
};

class StartupChainFailure : public StartupChainTest, public testing::WithParamInterface<FailingDocument> {};

// Covers a whole failure and recovery: the document fails for good, the chain reports it once and
// returns to Idle, and the same object is then started a second time.
TEST_P(StartupChainFailure, StopsTheChainAtThatStepAndStartsAgainFromTheLaunch) {
    const FailingDocument& p = GetParam();
    failing.insert(p.path);
    chain->startFreePlay();
    clock.runPending();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].step, p.step);
    EXPECT_EQ(arrivals, 0);
    // Idle, and not Done, is what lets the chain accept another start.
    EXPECT_EQ(chain->step(), StartupChain::Step::Idle);
    // Three attempts of the failing document; nothing of a later step.
    std::size_t attempts = 0;
    // Counts by part of the URL, since the table documents carry a query behind their path.
    for (const auto& url : urls()) {
        attempts += url.find(p.path) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(attempts, 3u);
    // The requests of both runs are in one list, so this is where the second run begins in it.
    const std::size_t firstRun = urls().size();

    failing.clear();
    chain->startFreePlay();
    clock.runPending();
    EXPECT_EQ(arrivals, 1);
    const auto sent = urls();
    // A full run is eight requests. Exactly eight more show that the second run begins at the
    // launch and does not resume at the step that failed.
    ASSERT_EQ(sent.size(), firstRun + 8);
    EXPECT_EQ(sent[firstRun].find(kServer + "/cgibin/mobile_launcher.jsp"), 0u);
    // The paths were rewritten once only.
    EXPECT_EQ(sent.back(), kServer + "/cgibin/tableconfig.jsp?table_id=t5&vt_id=");
    // Each run builds the full URL from the short path and adds the query. If the restart did not
    // put the short paths back first, the server name or the query would appear twice.
    EXPECT_EQ(Config::STATE_JSP_PATH, kServer + "/cgibin/roulette/state.jsp?table_id=t5&vt_id=");
}

// Each of the eight documents fails in turn. The settings file is reported under GlobalUrls
// because it is requested together with the URL list, and the three table documents share
// TableDocuments.
INSTANTIATE_TEST_SUITE_P(
    EachStep, StartupChainFailure,
    testing::Values(FailingDocument{"/cgibin/mobile_launcher.jsp", StartupChain::Step::FreePlayLaunch},
                    FailingDocument{"/player/games/assets/globalurls.xml", StartupChain::Step::GlobalUrls},
                    FailingDocument{"/player/games/assets/settings.xml", StartupChain::Step::GlobalUrls},
                    FailingDocument{"/player/games/languages/en.xml", StartupChain::Step::Texts},
                    FailingDocument{"/player/games/styles/generic.xml", StartupChain::Step::Texts},
                    FailingDocument{"/cgibin/roulette/state.jsp", StartupChain::Step::TableDocuments},
                    FailingDocument{"/cgibin/roulette/gamedata.jsp", StartupChain::Step::TableDocuments},
                    FailingDocument{"/cgibin/tableconfig.jsp", StartupChain::Step::TableDocuments}));

TEST_F(StartupChainTest, ARestartPutsBackOnlyThePathsAndKeepsWhatTheStartScreenSetSince) {
    // The language file comes after the URL list, so the chain has already rewritten its paths
    // when it fails.
    failing.insert("/player/games/languages/en.xml");
    chain->startFreePlay();
    clock.runPending();
    ASSERT_EQ(failures.size(), 1u);

    // The start screen's second choice, and a regulated session turned on meanwhile.
    failing.clear();
    // Set between the two runs, as opposed to before the first. A restart that restored the whole
    // registry would lose both values, so the launch URL has to say "version=real" and AAMS has to
    // stay true.
    GlobalConfig::MOBILE_PLAY_VERSION = "real";
    GlobalConfig::AAMS = true;
    chain->startFreePlay();
    clock.runPending();
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(traced("FREE PLAY URL: " + kServer +
                       "/cgibin/mobile_launcher.jsp?client=generic&version=real&aid=aff1&email="));
    EXPECT_TRUE(GlobalConfig::AAMS);
    // The server stands in front of the path once, although the path was built in both runs.
    EXPECT_EQ(GlobalConfig::LANGUAGE_PATH, kServer + "/player/games/languages/en.xml");
}

TEST_F(StartupChainTest, AStartWhileRunningOrAfterTheEndIsIgnored) {
    // The second call comes while the first run is under way, the third after the chain is Done.
    // Both are dropped, so there are eight requests and one arrival in all. After a failure the
    // chain is Idle and a start does work.
    chain->startFreePlay();
    chain->startRealPlay();
    clock.runPending();
    chain->startFreePlay();
    clock.runPending();
    EXPECT_EQ(urls().size(), 8u);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(StartupChainTest, MalformedDocumentCountsAsAFailure) {
    // The transfer itself succeeds and the tags do not match, so the failure comes from parsing.
    // It goes through the same hook as a network error and names the document by its id.
    documents["/player/games/styles/generic.xml"] = "<style><unclosed></style>";
    chain->startFreePlay();
    clock.runPending();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].id, "style");
}

TEST_F(StartupChainTest, LaunchWithoutItsFieldsLeavesThemEmptyAndGoesOn) {
    // A valid document without any of the expected fields.
    documents["/cgibin/mobile_launcher.jsp"] = "<launch/>";
    // Shows that a missing field overwrites the value with an empty text, so an id from earlier
    // cannot be mistaken for the new one.
    GlobalConfig::USER_ID = "old";
    chain->startFreePlay();
    clock.runPending();
    EXPECT_EQ(GlobalConfig::USER_ID, "");
    EXPECT_EQ(GlobalConfig::TABLE_ID, "");
    EXPECT_EQ(GlobalConfig::PLAY_SESSION_ID, "");
    EXPECT_EQ(arrivals, 1);
}

// The launch's session is the one the game channel's subscribe carries; no trace line shows it,
// the launch response's own neither.
TEST_F(StartupChainTest, TheLaunchsSessionIsKeptForTheGameChannelAndOutOfTheTrace) {
    documents["/cgibin/mobile_launcher.jsp"] =
        "<launch><user_id>u77</user_id><session>l4unch-s3ss</session><table_id>t5</table_id></launch>";
    chain->startFreePlay();
    clock.runPending();
    EXPECT_EQ(GlobalConfig::PLAY_SESSION_ID, "l4unch-s3ss");
    // Makes sure that the launch response was traced at all; otherwise the search below would pass
    // simply because the line is missing.
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                            [](const std::string& line) { return line.starts_with("FREE PLAY RESPONSE: "); }));
    // Written straight to Debug and not by the chain, so the session has to be removed from any
    // line that passes through the log and not just from those the chain writes itself.
    Debug::log("session id l4unch-s3ss");
    for (const auto& line : trace) {
        EXPECT_EQ(line.find("l4unch-s3ss"), std::string::npos) << line;
    }
}

TEST_F(StartupChainTest, StoreDocumentsFillsTheStoresAndTheRegistry) {
    chain->startFreePlay();
    clock.runPending();
    // Storing is a separate call after the documents have arrived. An empty result means that
    // neither table document reported an error.
    EXPECT_FALSE(chain->storeDocuments().has_value());
    // The values come from different documents: the table's name and highest bet from the state,
    // the demo flag and "low_mob" from the table configuration, and the idle limit from the
    // roulette attribute in the settings.
    EXPECT_EQ(State::getInstance().getProperty("table"), "Roulette One");
    EXPECT_EQ(TableConfig::getInstance().getProperty("low_mob"), "l");
    EXPECT_EQ(GlobalConfig::TABLE_NAME, "Roulette One");
    EXPECT_TRUE(GlobalConfig::DEMO);
    EXPECT_DOUBLE_EQ(GlobalConfig::TABLE_MAX, 500);
    EXPECT_DOUBLE_EQ(Config::IDLE_LIMIT, 4);
}

// Two documents and the one error expected from them, with the line to be logged for it.
struct ErrorCase {
    const char* state;
    const char* tableConfig;
    const char* id;  // nullptr: no error
    const char* logLine;
};

// Needs no fixture, because serverError() is static and looks at nothing but the two documents.
class ServerErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ServerErrors, StateErrorComesFirstAndOnlyOneIsReported) {
    pugi::xml_document state;
    pugi::xml_document tableConfig;
    ASSERT_TRUE(parseXml(state, GetParam().state));
    ASSERT_TRUE(parseXml(tableConfig, GetParam().tableConfig));
    const auto error = StartupChain::serverError(state, tableConfig);
    // Returns before the checks below, which would read an error that is not there.
    if (GetParam().id == nullptr) {
        EXPECT_FALSE(error.has_value());
        return;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->id, GetParam().id);
    EXPECT_EQ(error->logLine, GetParam().logLine);
}

// An error counts when it has an id that is not empty and stands directly below the root. With
// errors in both documents the state's 1004 is reported and 2001 is not; an empty id in the state
// lets the table configuration's 2001 through. An error nested inside another element is ignored.
INSTANTIATE_TEST_SUITE_P(Documents, ServerErrors,
                         testing::Values(ErrorCase{"<s><error id=\"1004\"/></s>", "<t><error id=\"2001\"/></t>", "1004",
                                                   "ERROR IN STATE ID - 1004"},
                                         ErrorCase{"<s><error id=\"\"/></s>", "<t><error id=\"2001\"/></t>", "2001",
                                                   "ERROR IN TABLE CONFIG ID - 2001"},
                                         ErrorCase{"<s><error/></s>", "<t/>", nullptr, nullptr},
                                         ErrorCase{"<s><x><error id=\"9\"/></x></s>", "<t/>", nullptr, nullptr}));

}  // namespace
}  // namespace roulette
