/*
 * Checks how the registry of settings and server addresses, kept in static fields of GlobalConfig
 * and Config, is filled, changed and put back. Values arrive from the settings file, launch
 * parameters, an address list, and the balance and settings documents. GlobalUrls::apply() joins
 * the host, game context, language, client and table already in the registry into full addresses,
 * so those must be set before the list is applied. Since the fields are shared by the whole
 * process, the fixture holds a FreshProcess and writes its own starting values before each test.
 */
#include "app/FreshProcess.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"
#include "utilities/GlobalUrls.h"
#include "utilities/RegistrySnapshot.h"

#include "unit/data/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace roulette {
namespace {

using namespace std::string_literals;

// Has to match the host SetUp() passes to useHost(), as the expected addresses are built from it.
// The port is there to show that it survives into every joined address.
constexpr const char* kServer = "https://casino.test:8443";

// The registry as the application class and the start screen leave it before the list.
class RegistryTest : public testing::Test {
protected:
    // These values come back in the addresses: en gives en.xml, generic gives generic.xml, and
    // table 7 gives table_id=7. useHost() fills both SERVER, without the port, and SERVER_PATH,
    // with scheme and port.
    void SetUp() override {
        GlobalConfig::GAME = "roulette";
        GlobalConfig::LANGUAGE = "en";
        GlobalConfig::CLIENT = "generic";
        GlobalConfig::TABLE_ID = "7"s;
        GlobalConfig::useHost("casino.test:8443");
    }
    // ASSERT_TRUE needs a function that returns void. When it fails it leaves only this helper, so
    // the calling test goes on with the list not applied.
    static void applyList(const std::string& text) {
        pugi::xml_document list;
        ASSERT_TRUE(list.load_string(text.c_str()));
        GlobalUrls::apply(list);
    }
    static std::string server(const std::string& path) { return kServer + path; }

    // Constructed with the fixture, before SetUp() writes its values, and destroyed only after the
    // test body has run.
    FreshProcess fresh;
};

TEST_F(RegistryTest, DefaultsOfEveryField) {
    // SetUp() has already written to several fields, so both holders are reset before their
    // defaults are read.
    GlobalConfig::reset();
    Config::reset();
    EXPECT_EQ(GlobalConfig::MOBILE_PLATFORM, "android");
    EXPECT_EQ(GlobalConfig::MOBILE_PLAY_VERSION, "social");
    EXPECT_EQ(GlobalConfig::STAGE_WIDTH, 800);
    EXPECT_EQ(GlobalConfig::STAGE_HEIGHT, 600);
    EXPECT_EQ(GlobalConfig::SOCKET_PORT, 5654);
    EXPECT_EQ(GlobalConfig::VIDEO_QUALITY, "auto");
    EXPECT_FALSE(GlobalConfig::AAMS);
    EXPECT_EQ(GlobalConfig::SERVER_PATH, "");
    EXPECT_EQ(GlobalConfig::FREE_PLAY_PATH, "/cgibin/mobile_launcher.jsp");
    EXPECT_EQ(GlobalConfig::REAL_PLAY_PATH, "/player/mobileGameLauncher.jsp");
    EXPECT_EQ(GlobalConfig::GLOBAL_URLS_XML, "/player/games/assets/globalurls.xml");
    EXPECT_EQ(GlobalConfig::SETTINGS_XML, "/player/games/assets/settings.xml");
    EXPECT_EQ(GlobalConfig::USER_AUTH_PATH, "/cgibin/TarvoAuthentication");
    EXPECT_EQ(GlobalConfig::FREE_PLAY_BALANCE_JSP_PATH, "/cgibin/balance_free.jsp");
    EXPECT_EQ(Config::GAME_NUMBER, "N/A");
    EXPECT_EQ(Config::IDLE_LIMIT, 10);
    EXPECT_EQ(Config::HISTORY_JSP_PATH, "/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#");
    EXPECT_EQ(Config::STATISTICS_JSP_PATH, "/cgibin/roulette/statistics.jsp?table_id=#TABLE_ID#&count=#COUNT#");
    EXPECT_FALSE(GlobalConfig::FEATURES.has_value());
    EXPECT_EQ(Config::MOBILE_HELP_PATH, "/player/games/help/en/roulette/mobile.xml");
    EXPECT_EQ(Config::MOBILE_GAME_HISTORY_PATH, "/player/audit/mobileXML.jsp");
}

// Puts recognisable values in both holders, takes the snapshot, changes or clears them all, and
// restores. The values checked afterwards are of different kinds: joined addresses, plain strings,
// launch parameters and an XML document.
TEST_F(RegistryTest, ASnapshotPutsBackEveryFieldOfBothHoldersInOneStep) {
    GlobalConfig::MOBILE_SETTINGS.append_child("settings").append_child("opt2").text() = "true";
    GlobalConfig::applyLaunchParameters({{"AAMS", "1"}});
    Config::GAME_ID = "g1";
    const RegistrySnapshot taken = RegistrySnapshot::take();
    applyList("<urls><context_roulette>/ctx</context_roulette></urls>");
    GlobalConfig::MOBILE_SETTINGS.reset();
    GlobalConfig::LAUNCH_PARAMETERS.clear();
    GlobalConfig::useHost("other.test");
    Config::GAME_ID = "g2";

    taken.restore();
    EXPECT_EQ(GlobalConfig::SERVER_PATH, kServer);
    EXPECT_EQ(GlobalConfig::GAME_CONTEXT, "");
    // Back to the bare path from before the list, without the server in front and without en.xml
    // at the end.
    EXPECT_EQ(GlobalConfig::LANGUAGE_PATH, "/player/games/languages/");
    EXPECT_EQ(Config::STATE_JSP_PATH, "/cgibin/roulette/state.jsp");
    EXPECT_EQ(Config::GAME_ID, "g1");
    EXPECT_TRUE(GlobalConfig::launchFlag("AAMS"));
    // The settings document is a copy: changing the registry's leaves the snapshot's alone.
    EXPECT_STREQ(GlobalConfig::MOBILE_SETTINGS.child("settings").child("opt2").text().get(), "true");
    GlobalConfig::MOBILE_SETTINGS.reset();
    EXPECT_STREQ(taken.global.MOBILE_SETTINGS.child("settings").child("opt2").text().get(), "true");

    // A snapshot that was never taken holds the defaults, so restoring it works as a reset of both
    // holders.
    RegistrySnapshot{}.restore();
    EXPECT_EQ(GlobalConfig::SERVER_PATH, "");
    EXPECT_EQ(Config::GAME_NUMBER, "N/A");
    EXPECT_TRUE(GlobalConfig::LAUNCH_PARAMETERS.empty());
}

// Addresses go back to their state at the snapshot while the other fields keep what was written
// since. LOGGING_JSP, for one, goes from the server's /log.jsp back to the bare
// /player/logging.jsp, but USER_ID stays u1 and IDLE_LIMIT stays 3.
TEST_F(RegistryTest, RestoringThePathsLeavesEveryOtherFieldAsItIsNow) {
    const RegistrySnapshot taken = RegistrySnapshot::take();
    applyList("<urls><context_roulette>/ctx</context_roulette><logging>/log.jsp</logging></urls>");
    GlobalConfig::USER_ID = "u1";
    GlobalConfig::AAMS = true;
    Config::IDLE_LIMIT = 3;

    taken.restorePaths();
    EXPECT_EQ(GlobalConfig::GAME_CONTEXT, "");
    EXPECT_EQ(GlobalConfig::LOGGING_JSP, "/player/logging.jsp");
    EXPECT_EQ(GlobalConfig::TABLE_CONFIG_JSP_PATH, "/cgibin/tableconfig.jsp");
    EXPECT_EQ(Config::GAME_DATA_JSP_PATH, "/cgibin/roulette/gamedata.jsp");
    EXPECT_EQ(GlobalConfig::USER_ID, "u1");
    EXPECT_TRUE(GlobalConfig::AAMS);
    EXPECT_EQ(Config::IDLE_LIMIT, 3);
    EXPECT_EQ(GlobalConfig::SERVER_PATH, kServer);
}

TEST_F(RegistryTest, EmptyListGivesTheDefaultAddresses) {
    applyList("<urls/>");
    // Server, default path and table query are joined in that order. vt_id is empty because the
    // fixture sets no value for it.
    EXPECT_EQ(Config::STATE_JSP_PATH, server("/cgibin/roulette/state.jsp?table_id=7&vt_id="));
    EXPECT_EQ(GlobalConfig::TABLE_CONFIG_JSP_PATH, server("/cgibin/tableconfig.jsp?table_id=7&vt_id="));
    EXPECT_EQ(Config::GAME_DATA_JSP_PATH, server("/cgibin/roulette/gamedata.jsp?table_id=7"));
    EXPECT_EQ(GlobalConfig::LANGUAGE_PATH, server("/player/games/languages/en.xml"));
    EXPECT_EQ(GlobalConfig::STYLE_PATH, server("/player/games/styles/generic.xml"));
    EXPECT_EQ(Config::PLACE_BETS_JSP, server("/cgibin/roulette/placebets.jsp"));
    // The marks stay in the address even though the table is known to be 7, so they still have to
    // be filled in before it is requested.
    EXPECT_EQ(Config::HISTORY_JSP_PATH, server("/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#"));
    EXPECT_EQ(Config::STATISTICS_JSP_PATH, server("/cgibin/roulette/statistics.jsp?table_id=#TABLE_ID#&count=#COUNT#"));
    EXPECT_EQ(GlobalConfig::BALANCE_JSP_PATH, server("/cgibin/balance.jsp"));
    EXPECT_EQ(GlobalConfig::FREE_PLAY_BALANCE_JSP_PATH, server("/cgibin/balance_free.jsp"));
    EXPECT_EQ(GlobalConfig::LOGGING_JSP, server("/player/logging.jsp"));
    // Paths prefixed at their own requests, and the absolute login address, are left alone.
    EXPECT_EQ(GlobalConfig::SETTINGS_XML, "/player/games/assets/settings.xml");
    EXPECT_EQ(GlobalConfig::GLOBAL_URLS_XML, "/player/games/assets/globalurls.xml");
    EXPECT_EQ(GlobalConfig::FREE_PLAY_PATH, "/cgibin/mobile_launcher.jsp");
    EXPECT_EQ(Config::MOBILE_HELP_PATH, "/player/games/help/en/roulette/mobile.xml");
}

// With /ctx as context, the state address becomes the server, then /ctx, then the default path,
// then the table query. The other addresses get the server alone in front, even when the list
// names a path for them.
TEST_F(RegistryTest, GameContextGoesBeforeStateGameDataAndPlaceBetsOnly) {
    applyList(
        "<urls><context_roulette>/ctx</context_roulette><languages>/lang/</languages><styles>/st/</styles>"
        "<logging>/log.jsp</logging><table_config>/tc.jsp</table_config><balance>/bal.jsp</balance>"
        "<roulette_history>/hist.jsp?count=#COUNT#</roulette_history>"
        "<roulette_statistics>/stat.jsp?count=#COUNT#</roulette_statistics></urls>");
    EXPECT_EQ(GlobalConfig::GAME_CONTEXT, "/ctx");
    EXPECT_EQ(Config::STATE_JSP_PATH, server("/ctx/cgibin/roulette/state.jsp?table_id=7&vt_id="));
    EXPECT_EQ(Config::GAME_DATA_JSP_PATH, server("/ctx/cgibin/roulette/gamedata.jsp?table_id=7"));
    EXPECT_EQ(Config::PLACE_BETS_JSP, server("/ctx/cgibin/roulette/placebets.jsp"));
    EXPECT_EQ(GlobalConfig::TABLE_CONFIG_JSP_PATH, server("/tc.jsp?table_id=7&vt_id="));
    EXPECT_EQ(GlobalConfig::LANGUAGE_PATH, server("/lang/en.xml"));
    EXPECT_EQ(GlobalConfig::STYLE_PATH, server("/st/generic.xml"));
    EXPECT_EQ(GlobalConfig::LOGGING_JSP, server("/log.jsp"));
    EXPECT_EQ(GlobalConfig::BALANCE_JSP_PATH, server("/bal.jsp"));
    // A listed path replaces the default one together with its query, so the table_id mark of the
    // default is gone and nothing adds it again.
    EXPECT_EQ(Config::HISTORY_JSP_PATH, server("/hist.jsp?count=#COUNT#"));
    EXPECT_EQ(Config::STATISTICS_JSP_PATH, server("/stat.jsp?count=#COUNT#"));
}

// With no context in the list, nothing comes between the server and the listed path. The state and
// game data addresses still get their table query, and the place-bets address gets none.
TEST_F(RegistryTest, StatePathWithoutContext) {
    applyList(
        "<urls><roulette_state>/s/state.jsp</roulette_state><roulette_gamedata>/g.jsp</roulette_gamedata>"
        "<roulette_placebets>/p.jsp</roulette_placebets></urls>");
    EXPECT_EQ(Config::STATE_JSP_PATH, server("/s/state.jsp?table_id=7&vt_id="));
    EXPECT_EQ(Config::GAME_DATA_JSP_PATH, server("/g.jsp?table_id=7"));
    EXPECT_EQ(Config::PLACE_BETS_JSP, server("/p.jsp"));
}

// A key that is present but empty differs from an absent one: absent keeps the default path, empty
// replaces it with nothing, and only the server is left.
TEST_F(RegistryTest, KeyPresentWithEmptyTextPointsAtTheServerItself) {
    applyList("<urls><logging/><balance></balance><roulette_placebets/><languages/></urls>");
    EXPECT_EQ(GlobalConfig::LOGGING_JSP, kServer);
    EXPECT_EQ(GlobalConfig::BALANCE_JSP_PATH, kServer);
    EXPECT_EQ(Config::PLACE_BETS_JSP, kServer);
    // File names are appended to the directory text as it stands, with no slash put in between, so
    // a languages entry in the list needs to end with its own.
    EXPECT_EQ(GlobalConfig::LANGUAGE_PATH, server("en.xml"));
}

TEST_F(RegistryTest, PathWithAQueryStillGetsTheTableQuery) {
    applyList("<urls><table_config>/tc.jsp?x=1</table_config><roulette_state>/state.jsp?a=b</roulette_state></urls>");
    EXPECT_EQ(GlobalConfig::TABLE_CONFIG_JSP_PATH, server("/tc.jsp?x=1?table_id=7&vt_id="));
    EXPECT_EQ(Config::STATE_JSP_PATH, server("/state.jsp?a=b?table_id=7&vt_id="));
}

// Only direct children of the root count. The logging entry inside group is passed over, and
// video_settings doesn't touch the settings path.
TEST_F(RegistryTest, NestedAndUnknownKeysAreIgnored) {
    applyList("<urls><group><logging>/nested.jsp</logging></group><video_settings>/v.xml</video_settings></urls>");
    EXPECT_EQ(GlobalConfig::LOGGING_JSP, server("/player/logging.jsp"));
    EXPECT_EQ(GlobalConfig::SETTINGS_XML, "/player/games/assets/settings.xml");
}

TEST_F(RegistryTest, SettingsFileValuesAndHostWithPort) {
    GlobalConfig::applySettings({{"FREE_PLAY_HOST", "127.0.0.1:8443"},
                                 {"REAL_PLAY_HOST", "real.test"},
                                 {"SITE_URL", "https://site.test"},
                                 {"AFFILIATE_ID", "aff"},
                                 {"MAIN_SITE_URL", "https://main.test"},
                                 {"DEFAULT_VIDEO_HOST", "video.test"},
                                 {"SOCKET_PORT", "5700"},
                                 {"OPERATOR_PASSWORD", "123456"}});
    EXPECT_EQ(GlobalConfig::FREE_PLAY_HOST, "127.0.0.1:8443");
    EXPECT_EQ(GlobalConfig::REAL_PLAY_HOST, "real.test");
    EXPECT_EQ(GlobalConfig::SITE_URL, "https://site.test");
    // Not a setting of its own: it is built from SITE_URL, so it changes with the site.
    EXPECT_EQ(GlobalConfig::LOGIN_PATH, "https://site.test/WebServices/Login.aspx");
    EXPECT_EQ(GlobalConfig::AFFILIATE_ID, "aff");
    EXPECT_EQ(GlobalConfig::MAIN_SITE_URL, "https://main.test");
    EXPECT_EQ(GlobalConfig::DEFAULT_VIDEO_HOST, "video.test");
    EXPECT_EQ(GlobalConfig::SOCKET_PORT, 5700);
    // The port is dropped from SERVER and kept in SERVER_PATH, which also gains the https scheme.
    // A host without a port gives the same name in both.
    GlobalConfig::useHost(GlobalConfig::FREE_PLAY_HOST);
    EXPECT_EQ(GlobalConfig::SERVER, "127.0.0.1");
    EXPECT_EQ(GlobalConfig::SERVER_PATH, "https://127.0.0.1:8443");
    GlobalConfig::useHost(GlobalConfig::REAL_PLAY_HOST);
    EXPECT_EQ(GlobalConfig::SERVER, "real.test");
    EXPECT_EQ(GlobalConfig::SERVER_PATH, "https://real.test");
}

// Applying the settings is enough to have the three values masked; the test never registers them
// itself. The trace must hold exactly one line, so applySettings() may not write one of its own
// here.
TEST_F(RegistryTest, OperatorCredentialsNeverReachTheTrace) {
    TraceCapture trace;
    GlobalConfig::applySettings({{"OPERATOR_ID", "0123456789abcdef0123456789abcdef"},
                                 {"OPERATOR_PASSWORD", "654321"},
                                 {"TERMINAL_ID", "fedcba9876543210"}});
    Debug::log("[SERVER] GET /auth?a=0123456789abcdef0123456789abcdef&b=654321&c=fedcba9876543210");
    // The secrets are kept in Debug, outside this test, so they are cleared here. The captured
    // line is compared afterwards and is still masked, as the masking took place when it was
    // logged.
    Debug::clearSecrets();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"[SERVER] GET /auth?a=***&b=***&c=***"}));
}

// Covers zero, a number above 65535, trailing characters, an empty text and a negative number.
// Each leaves the default 5654 in place and writes one trace line, which makes five lines for the
// five values.
TEST_F(RegistryTest, BadSocketPortIsIgnoredAndTraced) {
    TraceCapture trace;
    for (const char* bad : {"0", "70000", "56x", "", "-1"}) {
        GlobalConfig::applySettings({{"SOCKET_PORT", bad}});
        EXPECT_EQ(GlobalConfig::SOCKET_PORT, 5654) << bad;
    }
    EXPECT_EQ(trace.lines.size(), 5u);
}

// The switch is set to before, the value is applied, and the switch must then equal after; traced
// tells whether the value was refused with a trace line.
struct SpeakCase {
    const char* value;
    bool before;
    bool after;
    bool traced;
};

// Each on/off switch of the settings file takes the same words.
class SwitchSetting : public RegistryTest, public testing::WithParamInterface<std::tuple<const char*, SpeakCase>> {
protected:
    // Returns a reference so the test can both preset and read the switch. Every key but
    // SOCKET_TLS ends up at SPEAK_RESULTS, so another switch added to the list of values needs its
    // own branch here.
    static bool& field(const std::string& key) {
        return key == "SOCKET_TLS" ? GlobalConfig::SOCKET_TLS : GlobalConfig::SPEAK_RESULTS;
    }
};

TEST_P(SwitchSetting, OnOffWordsOrTracedAndKept) {
    const auto& [key, c] = GetParam();
    TraceCapture trace;
    // For accepted words before is the opposite of after, so a setting that did nothing would be
    // noticed. For refused words the two are equal.
    field(key) = c.before;
    GlobalConfig::applySettings({{key, c.value}});
    EXPECT_EQ(field(key), c.after);
    EXPECT_EQ(trace.lines.size(), c.traced ? 1u : 0u);
}

// Two keys with nine values each make 18 tests. Words are matched in lower case only: ON is
// refused just like an empty text, and the switch keeps its value.
INSTANTIATE_TEST_SUITE_P(
    Values, SwitchSetting,
    testing::Combine(testing::Values("SPEAK_RESULTS", "SOCKET_TLS"),
                     testing::Values(SpeakCase{"1", false, true, false}, SpeakCase{"true", false, true, false},
                                     SpeakCase{"on", false, true, false}, SpeakCase{"0", true, false, false},
                                     SpeakCase{"false", true, false, false}, SpeakCase{"off", true, false, false},
                                     SpeakCase{"yes please", true, true, true}, SpeakCase{"", false, false, true},
                                     SpeakCase{"ON", false, false, true})));

// A settings file that doesn't mention SOCKET_TLS leaves it on; only an explicit off word changes
// it.
TEST_F(RegistryTest, TheGameChannelSpeaksTlsUnlessTheSettingsTurnItOff) {
    EXPECT_TRUE(GlobalConfig::SOCKET_TLS);
    GlobalConfig::applySettings({{"SOCKET_PORT", "5654"}});
    EXPECT_TRUE(GlobalConfig::SOCKET_TLS);
}

// Brackets mark an IPv6 address that may carry a port, and both are removed. A bare ::1 comes back
// whole, since its last colon belongs to the address and must not be taken for the start of a
// port.
TEST(HostName, SplitsThePortOff) {
    EXPECT_EQ(GlobalConfig::hostName("casino.test:8443"), "casino.test");
    EXPECT_EQ(GlobalConfig::hostName("casino.test"), "casino.test");
    EXPECT_EQ(GlobalConfig::hostName("[::1]:8443"), "::1");
    EXPECT_EQ(GlobalConfig::hostName("::1"), "::1");
}

// The flag only ever moves from off to on here: once a balance has carried 1, neither a later 0
// nor a balance without the element turns it off.
TEST_F(RegistryTest, AamsStaysOnOnceABalanceTurnedItOn) {
    const auto balance = [](const char* text) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text));
        GlobalConfig::updateFromBalance(doc);
    };
    balance("<b><aams_flag>0</aams_flag></b>");
    EXPECT_FALSE(GlobalConfig::AAMS);
    balance("<b><aams_flag>1</aams_flag></b>");
    EXPECT_TRUE(GlobalConfig::AAMS);
    balance("<b><aams_flag>0</aams_flag></b>");
    EXPECT_TRUE(GlobalConfig::AAMS);
    balance("<b/>");
    EXPECT_TRUE(GlobalConfig::AAMS);
}

// The launch parameter is merely stored at first, and AAMS stays false. The next balance turns it
// on even though its own flag is 0. A parameter with the value 0 and one that was never given both
// read as off.
TEST_F(RegistryTest, AamsLaunchParameterTurnsItOnAtTheNextBalance) {
    GlobalConfig::applyLaunchParameters({{"AAMS", "1"}, {"no_idle", "0"}});
    EXPECT_FALSE(GlobalConfig::AAMS);
    EXPECT_TRUE(GlobalConfig::launchFlag("AAMS"));
    EXPECT_FALSE(GlobalConfig::launchFlag("no_idle"));
    EXPECT_FALSE(GlobalConfig::launchFlag("missing"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<b><aams_flag>0</aams_flag></b>"));
    GlobalConfig::updateFromBalance(doc);
    EXPECT_TRUE(GlobalConfig::AAMS);
}

TEST_F(RegistryTest, BalanceIdentityReplacesOnlyWhenNotEmpty) {
    GlobalConfig::USER_ID = "u1";
    GlobalConfig::CASINO_ID = "c1";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<b><userid>u2</userid><server></server><casinoid/></b>"));
    GlobalConfig::updateFromBalance(doc);
    EXPECT_EQ(GlobalConfig::USER_ID, "u2");
    EXPECT_EQ(GlobalConfig::SERVER, "casino.test");
    EXPECT_EQ(GlobalConfig::CASINO_ID, "c1");
    ASSERT_TRUE(doc.load_string("<b><server>game.test</server></b>"));
    GlobalConfig::updateFromBalance(doc);
    EXPECT_EQ(GlobalConfig::SERVER, "game.test");
}

// Reads the attribute named roulette and passes over those of other games. If the attribute or the
// whole element is missing the limit becomes 0, not the default of 10.
TEST_F(RegistryTest, IdleLimitFromTheSettingsDocument) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<settings><idlelimit roulette=\"4\" blackjack=\"9\"/></settings>"));
    Config::applyIdleLimit(doc);
    EXPECT_EQ(Config::IDLE_LIMIT, 4);
    ASSERT_TRUE(doc.load_string("<settings><idlelimit blackjack=\"9\"/></settings>"));
    Config::applyIdleLimit(doc);
    EXPECT_EQ(Config::IDLE_LIMIT, 0);
    ASSERT_TRUE(doc.load_string("<settings/>"));
    // The step before already left 0 here, so another value is set first; otherwise the last check
    // would pass even if applyIdleLimit() wrote nothing.
    Config::IDLE_LIMIT = 10;
    Config::applyIdleLimit(doc);
    EXPECT_EQ(Config::IDLE_LIMIT, 0);
}

}  // namespace
}  // namespace roulette
