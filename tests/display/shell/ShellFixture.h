/*
 * Runs the roulette client against a fake casino in one process, so that tests can drive it and
 * check what it requested and logged. The two shell subclasses only widen access with
 * using-declarations and change no behaviour. The fixture's constructor sets the global
 * configuration, the log sinks and the request handler but builds no client, so a test can first
 * edit the tables of documents and of failing or held paths. It then builds a shell on the shared
 * view and platform and moves the scheduler by hand, as nothing here waits for real time. The
 * query methods read back the recorded requests and lines.
 */
#pragma once

#include "app/FreshProcess.h"
#include "app/Observer.h"
#include "app/RouletteMobile.h"
#include "display/StageView.h"
#include "games/GameState.h"
#include "login/MobileStartup.h"
#include "platform/testing/TestPlatform.h"
#include "stores/Balance.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace roulette::test {

// The shell with its parts in reach of the tests.
class ShellUnderTest : public RouletteMobile {
public:
    using RouletteMobile::accelerometerUpdate;
    using RouletteMobile::arrowTouched;
    using RouletteMobile::betsAccepted;
    using RouletteMobile::betSpotsMC;
    using RouletteMobile::betSpotsZoomInMC;
    using RouletteMobile::bettingOptionsMC;
    using RouletteMobile::chipsMC;
    using RouletteMobile::GAME_RESULT;
    using RouletteMobile::gameResultMC;
    using RouletteMobile::gamesIdle;
    using RouletteMobile::gameStatusMC;
    using RouletteMobile::historyMC;
    using RouletteMobile::logoutMC;
    using RouletteMobile::logoutTouched;
    using RouletteMobile::panelShowing;
    using RouletteMobile::popupMC;
    using RouletteMobile::resultBannerMC;
    using RouletteMobile::RouletteMobile;
    using RouletteMobile::stageRoot;
    using RouletteMobile::statisticsMC;
    using RouletteMobile::tableLimitsMC;
    using RouletteMobile::taskBarMC;
    using RouletteMobile::tooltipMC;
    using RouletteMobile::videoDetailsMC;
    using RouletteMobile::videoLoaded;
    using RouletteMobile::videoMC;
    using RouletteMobile::videoRefreshBtn;
    using RouletteMobile::videoTouchArea;
};

// The panels of a shell of either variant (RouletteMobile or RouletteMobileAndroid) in reach.
template <class Shell>
class ExposedShell : public Shell {
public:
    using Shell::betSpotsMC;
    using Shell::betSpotsZoomInMC;
    using Shell::chipsMC;
    using Shell::gameResultMC;
    using Shell::gameStatusMC;
    using Shell::historyMC;
    using Shell::Shell;
    using Shell::stageRoot;
    using Shell::tableLimitsMC;
    using Shell::taskBarMC;
    using Shell::videoRefreshBtn;
};

// Cut from request URLs to get the path that keys the documents. Its host and port repeat
// FREE_PLAY_HOST as the constructor sets it, so the two have to change together.
inline const std::string kServer = "https://casino.test:8443";

// A shell on the test platform against a fake casino that answers each request from a table of
// documents by its path; a path in `failing` always fails, one in `held` is left for the test
// to answer. The game channel's socket is fake.
class ShellFixture : public testing::Test {
protected:
    ShellFixture() {
        GlobalConfig::FREE_PLAY_HOST = "casino.test:8443";
        GlobalConfig::SITE_URL = "https://site.test";
        GlobalConfig::AFFILIATE_ID = "aff1";
        Debug::setStandardErrorEnabled(false);
        // Both sinks capture this fixture and outlive the constructor, so the destructor has to
        // detach them.
        Debug::setSink([this](const std::string& line) { trace.push_back(line); });
        Observer::getInstance().openSink([this](const std::string& line) { observed.push_back(line); }, test.scheduler);
        // Keyed by path without host or query. A derived fixture may replace an entry before it
        // builds its client, as the language tests do with their language document.
        documents = {
            {"/cgibin/mobile_launcher.jsp", "<launch><user_id>u77</user_id><table_id>t5</table_id></launch>"},
            {"/player/mobileGameLauncher.jsp", "<launch><user_id>r9</user_id><table_id>t5</table_id></launch>"},
            {"/player/games/assets/globalurls.xml", "<globalurls/>"},
            {"/player/games/assets/settings.xml", "<settings><idlelimit roulette=\"3\"/></settings>"},
            {"/player/games/languages/en.xml",
             "<language><error>Error (#id#)</error><error_1004>Table closed</error_1004>"
             "<error_2001>Bad config</error_2001><error_ok>OK</error_ok>"
             "<generic_communication_error>No connection</generic_communication_error></language>"},
            {"/player/games/styles/generic.xml", "<style/>"},
            {"/cgibin/roulette/state.jsp",
             "<state><table>One</table><chip_amounts>1,5,25</chip_amounts><table_bet_min_limit>1"
             "</table_bet_min_limit><table_bet_max_limit>500</table_bet_max_limit></state>"},
            {"/cgibin/roulette/gamedata.jsp", "<gamedata/>"},
            {"/cgibin/tableconfig.jsp",
             "<tableconfig><gameconfig-param demo=\"false\" low_mob=\"lo\" med_mob=\"me\" high_mob=\"hi\"/>"
             "</tableconfig>"},
            {"/cgibin/balance_free.jsp", "<balance><balance>100</balance></balance>"},
            {"/cgibin/roulette/history.jsp", "<history/>"},
            {"/player/logging.jsp", "<ok/>"},
        };
        // The tables are read at each request, not copied here, so a test can change them midway
        // and the next request sees it. A path in both sets fails, since failing is looked up
        // before held.
        test.http.setHandler([this](const HttpRequest& request) -> std::optional<HttpResult> {
            std::string path = request.url;
            for (const std::string& prefix : {kServer, std::string("https://site.test")}) {
                if (path.rfind(prefix, 0) == 0) {
                    path = path.substr(prefix.size());
                }
            }
            path = path.substr(0, path.find('?'));
            if (failing.count(path) != 0) {
                return FakeHttpTransport::transportError();
            }
            if (held.count(path) != 0) {
                return std::nullopt;
            }
            // Answered ahead of the table, so an entry in documents for this path would have no
            // effect, while failing and held still apply to it.
            if (path == "/Contents/Logout.aspx") {
                return FakeHttpTransport::ok("<html>bye</html>");
            }
            const auto found = documents.find(path);
            // An unlisted path gets an HTTP 404, a reply with a status, unlike the transport error
            // of a failing path.
            return found == documents.end() ? FakeHttpTransport::status(404) : FakeHttpTransport::ok(found->second);
        });
    }

    // The shell goes first, while the sinks and the vectors they fill still exist. Left to member
    // destruction it would outlive trace and observed, which are declared after it, and a line
    // logged on its way out would be written to a destroyed vector.
    ~ShellFixture() override {
        shell.reset();
        Observer::getInstance().close();
        Debug::setSink(nullptr);
    }

    void makeShell() {
        // The view comes first because the shell is built on it.
        view = std::make_unique<StageView>(test.frames);
        shell = std::make_unique<ShellUnderTest>(platform, *view);
    }
    // Free play chosen on the start screen, and everything that follows until nothing is due.
    void playFree() {
        shell->startScreen().chooseFreePlay();
        settle();
    }
    void settle() {
        // Runs what is already due, then moves the fake clock on by 1000 ms for timers and slides.
        // Work due later than that stays pending.
        test.scheduler.runPending();
        test.scheduler.advance(1000);
    }

    [[nodiscard]] std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& sent : test.http.requests()) {
            std::string url = sent.request.url;
            if (url.rfind(kServer, 0) == 0) {
                url = url.substr(kServer.size());
            }
            out.push_back(url.substr(0, url.find('?')));
        }
        return out;
    }
    [[nodiscard]] std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& p : paths()) {
            // Counts both forms that paths() yields, the bare path and the one with the site's
            // host.
            count += p == path || p == "https://site.test" + path ? 1 : 0;
        }
        return count;
    }
    // Collects each form field named action from requests to any path, in the order sent; a
    // request without one adds nothing.
    [[nodiscard]] std::vector<std::string> remoteLogActions() const {
        std::vector<std::string> actions;
        for (const auto& sent : test.http.requests()) {
            for (const auto& [name, value] : sent.request.form) {
                if (name == "action") {
                    actions.push_back(value);
                }
            }
        }
        return actions;
    }
    [[nodiscard]] std::size_t observedCount(const std::string& event) const {
        std::size_t count = 0;
        for (const auto& line : observed) {
            // Matches the text of compact JSON, with no space after the colon. The closing quote
            // keeps a name from matching a longer one: "bet" does not count "bets". A line counts
            // once at most.
            count += line.find("\"event\":\"" + event + "\"") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    FreshProcess fresh;
    TestPlatform test;
    // Initialized from test, which therefore has to be declared above it.
    Platform platform = test.platform();
    std::map<std::string, std::string> documents;
    std::set<std::string> failing;
    std::set<std::string> held;
    // Declared before shell, so that it is destroyed after it.
    std::unique_ptr<StageView> view;
    std::unique_ptr<ShellUnderTest> shell;
    std::vector<std::string> trace;
    std::vector<std::string> observed;
};

}  // namespace roulette::test
