/*
 * Drives a two-request login through a fake transport, from the typed name and password to the
 * game session or an error line. The first request posts to the site; its answer supplies the
 * member details and the session that the second request carries to the game server. Tests call
 * login, then feed one answer per stage, and compare the requests, the events raised, the visible
 * state of the form and the text it shows. Answers take effect when the virtual clock runs, so the
 * answer helper does both steps. Storage and transport belong to the fixture and outlive the form,
 * which lets a case rebuild it as after a restart.
 */
#include "app/FreshProcess.h"
#include "login/TwoStageLogin.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/MemoryStorage.h"
#include "platform/testing/VirtualScheduler.h"
#include "ui/Language.h"
#include "utilities/GlobalConfig.h"

#include "unit/data/TraceCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

constexpr const char* kLoginUrl = "https://site.test/WebServices/Login.aspx";
// SetUp puts the scheme, host and port of this address in SERVER_PATH, and the form adds the path.
// Change both together.
constexpr const char* kAuthUrl = "https://game.test:8443/cgibin/TarvoAuthentication";
constexpr const char* kOperatorId = "0123456789abcdef0123456789abcdef";
constexpr const char* kOperatorPassword = "482913";
constexpr const char* kTerminalId = "fedcba9876543210";
constexpr const char* kPassword = "s3cret-Pw";
// Three different sessions are kept apart by value: this one ends up in GlobalConfig, the next is
// passed on as session_id in the second request, and the last is what sessionID() returns. Equal
// values would hide a mix-up.
constexpr const char* kSiteSession = "TRV-77aa88bb";
constexpr const char* kCarriedSession = "SID-1234abcd";
constexpr const char* kGameSession = "GAME-5566ffee";

// Arguments go into the XML as they are, so a caller must escape markup characters itself, for
// example "&amp;" for an ampersand.
std::string siteAnswer(const std::string& geo = "UK", const std::string& firstName = "Ann") {
    return "<login><result>OK</result><MemberDetails><GEOCountry>" + geo + "</GEOCountry><TRVSessionID>" +
           kSiteSession + "</TRVSessionID><MemberId>m42</MemberId><Firstname>" + firstName +
           "</Firstname><Lastname>Lee</Lastname><Currency>GBP</Currency><Country>GB</Country>"
           "<Username>annie</Username><SessionID>" +
           kCarriedSession + "</SessionID></MemberDetails></login>";
}

std::string gameAnswer() {
    return std::string("<auth><session>") + kGameSession + "</session></auth>";
}

class TwoStageLoginTest : public testing::Test {
protected:
    // The paths and platform are in place before the form exists. Cases that need another platform
    // or language overwrite these globals afterwards.
    void SetUp() override {
        GlobalConfig::LOGIN_PATH = kLoginUrl;
        GlobalConfig::SERVER_PATH = "https://game.test:8443";
        GlobalConfig::MOBILE_PLATFORM = "android";
        makeForm();
    }

    // Can be called again within a test: the new form uses the same http and storage. Listeners
    // belong to the form object, so they are attached anew each time, while events keeps what it
    // has recorded.
    void makeForm() {
        form = std::make_unique<TwoStageLogin>(http, storage,
                                               OperatorCredentials{kOperatorId, kOperatorPassword, kTerminalId});
        for (const char* type : {TwoStageLogin::LOGGING_IN, TwoStageLogin::LOGIN_SUCCESS, TwoStageLogin::LOGIN_FAILURE,
                                 TwoStageLogin::GEO_LOCK, TwoStageLogin::LAUNCH_REGISTRATION}) {
            // Only the event type is kept, so a test can compare the whole sequence in order and
            // notice an extra or missing event.
            form->addEventListener(type, [this, type](const EventParams&) { events.emplace_back(type); });
        }
    }

    // Answers the last request to `address` (its query aside) and delivers the answer.
    void answer(const std::string& address, HttpResult result) {
        // Checking the address of the latest request keeps an answer meant for one stage from
        // being delivered to the other. An ASSERT here leaves only this helper, and the calling
        // test continues.
        const auto& sent = http.requests();
        ASSERT_FALSE(sent.empty());
        ASSERT_EQ(sent.back().request.url.substr(0, sent.back().request.url.find('?')), address);
        ASSERT_TRUE(http.respond(sent.size() - 1, std::move(result)));
        // respond only queues the result; the form reacts during this call.
        clock.runPending();
    }

    // Returns with the second request sent and waiting, so the caller can answer it or inspect its
    // query.
    void logInThroughStage1(const std::string& firstName = "Ann") {
        form->login("  annie ", kPassword);
        answer(kLoginUrl, FakeHttpTransport::ok(siteAnswer("UK", firstName)));
    }

    [[nodiscard]] std::string authQuery() const {
        const std::string& url = http.lastRequest().url;
        // Without a '?' find gives npos, and npos + 1 wraps to 0, so the whole address is
        // returned.
        return url.substr(url.find('?') + 1);
    }

    // http needs clock at construction and so follows it. form is declared after http and storage,
    // so it is destroyed before the two objects it was given.
    FreshProcess fresh;
    TraceCapture trace;
    VirtualScheduler clock;
    FakeHttpTransport http{clock};
    MemoryStorage storage;
    std::unique_ptr<TwoStageLogin> form;
    std::vector<std::string> events;
};

TEST_F(TwoStageLoginTest, BothStagesGiveTheSessionIdAndTheSiteSession) {
    form->setVisible(true);
    form->login("  annie ", kPassword);
    ASSERT_EQ(http.requestCount(), 1u);
    const auto& stage1 = http.lastRequest();
    EXPECT_EQ(stage1.method, HttpMethod::Post);
    EXPECT_EQ(stage1.url, kLoginUrl);
    // The blanks around the typed name are gone both here and in storage, while the password is
    // sent as typed.
    EXPECT_EQ(stage1.form, (FormVariables{{"userName", "annie"}, {"password", kPassword}, {"IPAddress", "127.0.0.1"}}));
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(events, std::vector<std::string>{"logging_in"});
    EXPECT_EQ(storage.read("login", "username"), "annie");
    // The name must be flushed by now, before any answer has come, so it is kept even if the
    // application ends during the login.
    EXPECT_GE(storage.flushCount(), 1);
    EXPECT_TRUE(trace.contains(std::string("LOGIN: ") + kLoginUrl));

    answer(kLoginUrl, FakeHttpTransport::ok(siteAnswer()));
    EXPECT_EQ(GlobalConfig::TRV_SESSION_ID, kSiteSession);
    ASSERT_EQ(http.requestCount(), 2u);
    EXPECT_EQ(http.lastRequest().method, HttpMethod::Get);
    // The full address is compared, so parameter order and the empty brand and affiliate_id count
    // too. Member fields come from the first answer: MemberId becomes ext_id, Username becomes
    // nickname and SessionID becomes session_id. TRVSessionID is not part of the query.
    EXPECT_EQ(http.lastRequest().url,
              std::string(kAuthUrl) + "?req=1&tarvo_id=" + kOperatorId + "&tarvo_pass=" + kOperatorPassword +
                  "&ext_id=m42&page=003&firstname=Ann&lastname=Lee&password=na&lang=en&brand=&currency=GBP"
                  "&country=GB&remote_ip=127.0.0.1&output=1&nickname=annie&affiliate_id=&utype=0"
                  "&gameType=mini_roulette&tid=" +
                  kTerminalId + "&session_id=" + kCarriedSession);
    EXPECT_TRUE(trace.contains(std::string("GRAND LOGIN: ") + kAuthUrl));

    answer(kAuthUrl, FakeHttpTransport::ok(gameAnswer()));
    EXPECT_EQ(form->sessionID(), kGameSession);
    EXPECT_EQ(events, (std::vector<std::string>{"logging_in", "login_success"}));
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(form->errorLine(), "");
}

TEST_F(TwoStageLoginTest, EmptyFieldsAskForBothAndSendNothing) {
    // A name made only of blanks counts as empty after trimming. The second pair has a good name
    // and no password, and both get the same line.
    for (const auto& [name, password] : {std::pair<std::string, std::string>{"   ", kPassword}, {"annie", ""}}) {
        form->login(name, password);
        EXPECT_EQ(form->errorLine(), "Please enter a valid username and password.");
    }
    EXPECT_EQ(http.requestCount(), 0u);
    // The check comes before anything else happens: no logging_in event, no request and no stored
    // name.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(storage.read("login", "username"));
}

TEST_F(TwoStageLoginTest, GeographicRuleRefusesOnlyIosPlayersOutsideTheUk) {
    struct Case {
        const char* platform;
        const char* country;
        bool refused;
    };
    // Only the first row is refused. The second shows that the platform matters, the last two that
    // both GB and UK are accepted as the country.
    for (const Case& c :
         {Case{"iOS", "FR", true}, Case{"android", "FR", false}, Case{"iOS", "GB", false}, Case{"iOS", "UK", false}}) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.country);
        GlobalConfig::MOBILE_PLATFORM = c.platform;
        events.clear();
        // The transport keeps its requests across rows, so counts are taken relative to this one:
        // plus 1 when the login stops after the first stage, plus 2 when it goes on.
        const auto sent = http.requestCount();
        form->login("annie", kPassword);
        answer(kLoginUrl, FakeHttpTransport::ok(siteAnswer(c.country)));
        if (c.refused) {
            EXPECT_EQ(form->errorLine(), std::string("YOU ARE ONLY ALLOWED TO PLAY FROM UK (") + c.country + ")");
            EXPECT_EQ(events, (std::vector<std::string>{"logging_in", "geo_lock", "login_failure"}));
            EXPECT_TRUE(form->visible());
            EXPECT_EQ(http.requestCount(), sent + 1);
        } else {
            EXPECT_EQ(http.requestCount(), sent + 2);
            EXPECT_EQ(http.lastRequest().url.rfind(kAuthUrl, 0), 0u);
            // Completes the login so that the next row does not start with a request still open.
            answer(kAuthUrl, FakeHttpTransport::ok(gameAnswer()));
        }
    }
}

TEST_F(TwoStageLoginTest, ACountryEchoingASecretShowsItRedacted) {
    GlobalConfig::MOBILE_PLATFORM = "iOS";
    // The country text is shown to the player on refusal, so a secret placed inside it would reach
    // the screen. The letters F and R around it make a country that is neither UK nor GB.
    for (const char* secret : {kPassword, kOperatorPassword}) {
        SCOPED_TRACE(secret);
        form->login("annie", kPassword);
        answer(kLoginUrl, FakeHttpTransport::ok(siteAnswer(std::string("F") + secret + "R")));
        EXPECT_EQ(form->errorLine().find(secret), std::string::npos) << form->errorLine();
        // The leading F must remain, which shows that the country is still displayed and just the
        // secret part is replaced.
        EXPECT_EQ(form->errorLine().rfind("YOU ARE ONLY ALLOWED TO PLAY FROM UK (F", 0), 0u);
    }
}

// Each failing answer or transport failure: the form comes back with its line, "login_failure".
struct Failure {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    // When true, the test first gives a good site answer and applies result to the second request.
    bool atStage2;
    HttpResult result;
    const char* line;
    // In the table this is true for transport and security errors and false whenever an answer was
    // received.
    bool centred;
    // A trace line that must appear. Empty means that the trace is not checked, not that it must
    // be empty.
    const char* traced;
};

// Adds the parameter to the existing fixture, so the failure cases use the same form, helpers and
// recorded events.
class TwoStageLoginFailureTest : public TwoStageLoginTest, public testing::WithParamInterface<Failure> {};

TEST_P(TwoStageLoginFailureTest, ShowsTheFormWithTheLine) {
    const Failure& failure = GetParam();
    form->login("annie", kPassword);
    if (failure.atStage2) {
        answer(kLoginUrl, FakeHttpTransport::ok(siteAnswer()));
    }
    // GetParam returns a const reference, so the result is copied into the helper, which moves
    // from its own copy.
    answer(failure.atStage2 ? kAuthUrl : kLoginUrl, failure.result);
    EXPECT_EQ(form->errorLine(), failure.line);
    EXPECT_EQ(form->errorCentred(), failure.centred);
    EXPECT_TRUE(form->visible());
    EXPECT_EQ(events, (std::vector<std::string>{"logging_in", "login_failure"}));
    // A failure at the first stage must not start the second: 1 request there, 2 when the game
    // server is the one that fails.
    EXPECT_EQ(http.requestCount(), failure.atStage2 ? 2u : 1u);
    EXPECT_EQ(form->sessionID(), "");
    // The name was stored when the attempt began, and a failure does not take it back.
    EXPECT_EQ(storage.read("login", "username"), "annie");
    if (failure.traced[0] != '\0') {
        EXPECT_TRUE(trace.contains(failure.traced));
    }
}

// The fallback for a site answer that gives no usable reason: no result, broken XML, an error that
// is not a number, or status 500 even though its body says OK. With an unlisted number such as 77
// the words stay the same and the bracket becomes (SA 77).
constexpr const char* kRefused =
    "The casino did not accept the login. Tap LOGIN to try again; if it keeps failing, contact Customer Support. (SA)";
constexpr const char* kWrongPassword =
    "The user name or the password is not right. Check both and tap LOGIN again. (SA 2008)";
// GA marks the second stage. Both an error answer and one that is not XML end here, since neither
// yields a session.
constexpr const char* kNoSession =
    "Your login was accepted, but the game could not be opened. Tap LOGIN to try again. (GA)";
// Has no stage in brackets, so the same text serves both stages.
constexpr const char* kSecurity =
    "The casino's identity could not be verified, so your details were not sent. Please try again later.";

// Every line says in words what happened and what the player can do; the stage and the login
// service's code follow in brackets as a reference.
INSTANTIATE_TEST_SUITE_P(
    Stages, TwoStageLoginFailureTest,
    testing::Values(
        Failure{"SiteRefuses", false, FakeHttpTransport::ok("<login><result>FAIL</result></login>"), kRefused, false,
                ""},
        Failure{"SiteRefusesTheUserNameOrPassword", false,
                FakeHttpTransport::ok("<login><result>FAILED</result><error>2008</error></login>"), kWrongPassword,
                false, ""},
        Failure{"SiteRefusesTheCountry", false,
                FakeHttpTransport::ok("<login><result>FAILED</result><error>2006</error></login>"),
                "Real play is not available in your country. (SA 2006)", false, ""},
        Failure{"SiteRefusesADisabledAccount", false,
                FakeHttpTransport::ok("<login><result>FAILED</result><error>3001</error></login>"),
                "Your account is disabled. Please contact Customer Support. (SA 3001)", false, ""},
        Failure{"SiteRefusesWithAnUnknownCode", false,
                FakeHttpTransport::ok("<login><result>FAILED</result><error>77</error></login>"),
                "The casino did not accept the login. Tap LOGIN to try again; if it keeps failing, contact Customer "
                "Support. (SA 77)",
                false, ""},
        // A code that is no code is left out of the line.
        Failure{"SiteRefusesWithText", false,
                FakeHttpTransport::ok("<login><result>FAILED</result><error>see &lt;b&gt;x&lt;/b&gt;</error></login>"),
                kRefused, false, ""},
        Failure{"SiteAnswersWithoutResult", false, FakeHttpTransport::ok("<login/>"), kRefused, false, ""},
        Failure{"SiteAnswerNotXml", false, FakeHttpTransport::ok("<result>OK</result><oops"), kRefused, false, ""},
        Failure{"SiteServerError", false, FakeHttpTransport::status(500, "<login><result>OK</result></login>"),
                kRefused, false, ""},
        Failure{"SiteUnreachable", false, FakeHttpTransport::transportError(),
                "The casino cannot be reached. Check your connection and tap LOGIN again. (SA)", true,
                "LOGIN RESPONSE: SA IO ERROR"},
        Failure{"SiteSecurityRefusal", false, FakeHttpTransport::securityError(), kSecurity, true,
                "LOGIN RESPONSE: SECURITY ERROR"},
        Failure{"GameAnswerWithoutSession", true, FakeHttpTransport::ok("<auth><error>bad</error></auth>"), kNoSession,
                false, ""},
        Failure{"GameAnswerNotXml", true, FakeHttpTransport::ok("session=abc"), kNoSession, false, ""},
        Failure{"GameUnreachable", true, FakeHttpTransport::transportError(),
                "The casino cannot be reached. Check your connection and tap LOGIN again. (GA)", true,
                "LOGIN RESPONSE: GA IO ERROR"},
        Failure{"GameSecurityRefusal", true, FakeHttpTransport::securityError(), kSecurity, true,
                "LOGIN RESPONSE: SECURITY ERROR"}),
    [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.name); });

// The words come from the language document in force; one without the login's keys (a
// casino's own) still gives the built-in words.
TEST_F(TwoStageLoginTest, RefusalWordsComeFromTheLanguageOrTheBuiltInTable) {
    pugi::xml_document texts;
    // Only the wrong-password key is present. The first login below finds it; the second fails
    // with a transport error, whose key is absent, and gets the built-in words.
    texts.load_string("<language><loginwrongpassword>Nome o password errati.</loginwrongpassword></language>");
    Language::getInstance().xml(texts);
    form->login("annie", kPassword);
    answer(kLoginUrl, FakeHttpTransport::ok("<login><result>FAILED</result><error>2008</error></login>"));
    // The document holds only the sentence. The form appends the stage and code itself, so a
    // translation need not contain them.
    EXPECT_EQ(form->errorLine(), "Nome o password errati. (SA 2008)");
    form->login("annie", kPassword);
    answer(kLoginUrl, FakeHttpTransport::transportError());
    EXPECT_EQ(form->errorLine(), "The casino cannot be reached. Check your connection and tap LOGIN again. (SA)");
}

// Before any document is loaded, the words are those of the language chosen on the start screen.
TEST_F(TwoStageLoginTest, RefusalWordsBeforeAnyDocumentAreInTheLanguageChosen) {
    GlobalConfig::LANGUAGE = "de";
    form->login("annie", kPassword);
    answer(kLoginUrl, FakeHttpTransport::ok("<login><result>FAILED</result><error>2008</error></login>"));
    EXPECT_EQ(form->errorLine(),
              "Benutzername oder Passwort stimmen nicht. Prüfen Sie beides und tippen Sie erneut auf LOGIN. (SA 2008)");
    // The same form is used after the switch, so the language must be looked up when the line is
    // made and not when the form is built.
    GlobalConfig::LANGUAGE = "it";
    form->login("annie", kPassword);
    answer(kLoginUrl, FakeHttpTransport::transportError());
    EXPECT_EQ(form->errorLine(),
              "Il casinò non è raggiungibile. Controlla la connessione e tocca di nuovo LOGIN. (SA)");
    // The line for empty fields follows the chosen language as well, although no request is sent
    // for it.
    form->login("annie", "");
    EXPECT_EQ(form->errorLine(), "Inserisci un nome utente e una password validi.");
}

TEST_F(TwoStageLoginTest, SecondAttemptAfterStage2FailureSendsOneQuery) {
    logInThroughStage1();
    // A well-formed answer without a session fails the second stage, leaving the form ready for
    // another try.
    answer(kAuthUrl, FakeHttpTransport::ok("<auth/>"));
    logInThroughStage1();
    // Two requests per attempt. A form that kept its address from the first attempt and added to
    // it would produce a second '?', which the comparison of find and rfind detects.
    ASSERT_EQ(http.requestCount(), 4u);
    const std::string& url = http.lastRequest().url;
    EXPECT_EQ(url.find('?'), url.rfind('?'));
    EXPECT_EQ(url.substr(0, url.find('?')), kAuthUrl);
    answer(kAuthUrl, FakeHttpTransport::ok(gameAnswer()));
    EXPECT_EQ(form->sessionID(), kGameSession);
    // The line from the first failure must be gone after the successful retry.
    EXPECT_EQ(form->errorLine(), "");
}

TEST_F(TwoStageLoginTest, MemberDetailsArePercentEncoded) {
    // Two encodings meet here. Parsing turns "&amp;" into "&", and the query then needs "%26",
    // with "%20" for the blanks. A raw "&" would end the firstname value early and start a new
    // parameter.
    logInThroughStage1("Ann &amp; Bo");
    EXPECT_NE(authQuery().find("&firstname=Ann%20%26%20Bo&lastname=Lee&"), std::string::npos) << authQuery();
}

TEST_F(TwoStageLoginTest, StoredUserNameSurvivesARestart) {
    form->login(" annie  ", kPassword);
    // Destroys the form without answering its request, so the name can only come from storage,
    // written when login was called.
    form.reset();
    makeForm();
    EXPECT_EQ(form->storedUserName(), "annie");
    EXPECT_FALSE(form->visible());
}

TEST_F(TwoStageLoginTest, RegisterButtonAsksForTheRegistrationPage) {
    form->requestRegistration();
    EXPECT_EQ(events, std::vector<std::string>{"launch_registration"});
}

TEST_F(TwoStageLoginTest, TraceAndDiagnosticsHoldNoSecret) {
    logInThroughStage1();
    answer(kAuthUrl, FakeHttpTransport::ok(gameAnswer()));
    // Stops the test if the login did not finish, since the search below would prove little about
    // a session that was never received.
    ASSERT_EQ(form->sessionID(), kGameSession);
    // A failing attempt after it, whose answers echo the secrets, is traced too.
    form->login("annie", kPassword);
    // The comment follows the root element, so the answer still parses as a successful login and
    // the second stage is reached, while the raw text holds secrets that could be traced.
    answer(kLoginUrl, FakeHttpTransport::ok(siteAnswer() + "<!-- " + kPassword + " " + kGameSession + " -->"));
    // Has no session, so the attempt fails with secrets inside the error text.
    answer(kAuthUrl, FakeHttpTransport::ok(std::string("<auth><error>") + kOperatorId + kTerminalId + kGameSession +
                                           "</error></auth>"));
    // An empty trace would let the search for secrets pass without testing anything.
    ASSERT_FALSE(trace.lines.empty());
    std::string all = form->diagnostics();
    for (const auto& line : trace.lines) {
        all += line + "\n";
    }
    // These three checks show that diagnostics still carries the user name, the first answer and
    // the path of the second request, so removing secrets did not empty it.
    EXPECT_NE(form->diagnostics().find("LOGIN : annie"), std::string::npos);
    EXPECT_NE(form->diagnostics().find("RESPONSE 1 XML: "), std::string::npos);
    EXPECT_NE(form->diagnostics().find("UA : /cgibin/TarvoAuthentication"), std::string::npos);
    // Searches diagnostics and trace together, for the configured credentials as well as the
    // sessions received from the servers. A new secret in the login needs an entry here to be
    // covered.
    for (const char* secret :
         {kPassword, kOperatorId, kOperatorPassword, kTerminalId, kSiteSession, kCarriedSession, kGameSession}) {
        EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in:\n" << all;
    }
}

}  // namespace
}  // namespace roulette
