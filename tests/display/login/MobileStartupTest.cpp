/*
 * Drives the mobile start screen through its own methods, with HTTP answers given by hand and a
 * scheduler that moves only when told to. The fixture fills the static configuration before make()
 * builds a screen, since the screen asks for its settings as soon as it exists. A test then acts,
 * answers a request where one is due, and runs the pending work before it looks at the result.
 * Results are read from the visible parts, the static game state and configuration, the stored
 * values and the events collected in sent. Parameterised fixtures repeat the checks per language
 * and per stage size.
 */
#include "app/FreshProcess.h"
#include "display/TextField.h"
#include "games/GameState.h"
#include "login/InputField.h"
#include "login/MobileLoginForm.h"
#include "login/MobileStartup.h"
#include "login/StartTexts.h"
#include "platform/testing/TestPlatform.h"
#include "utilities/GlobalConfig.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <functional>
#include <memory>
#include <string>

namespace roulette {
namespace {

// The host must match REAL_PLAY_HOST in SetUp: a test answers the settings request by this exact
// address.
constexpr const char* kSettingsUrl = "https://real.test:8443/mobile/mobile_settings.xml";
constexpr const char* kLoginUrl = "https://site.test/WebServices/Login.aspx";

class MobileStartupTest : public testing::Test {
protected:
    void SetUp() override {
        GlobalConfig::FREE_PLAY_HOST = "free.test:8443";
        GlobalConfig::REAL_PLAY_HOST = "real.test:8443";
        GlobalConfig::SITE_URL = "https://site.test";
        GlobalConfig::LOGIN_PATH = kLoginUrl;
    }

    // Can be called repeatedly in one test. The new screen is built before the assignment destroys
    // the old one, and references taken from the old one are then invalid. Events from successive
    // screens collect in the same sent list.
    MobileStartup& make() {
        startup = std::make_unique<MobileStartup>(services);
        startup->addEventListener(MobileStartup::FREE_PLAY, [this](const EventParams&) { sent.emplace_back("free"); });
        startup->addEventListener(MobileStartup::LOGIN_SUCCESS,
                                  [this](const EventParams&) { sent.emplace_back("real"); });
        return *startup;
    }

    [[nodiscard]] bool shown(const char* part) const {
        const auto* item = startup->childItem(QString::fromLatin1(part));
        // isVisibleTo stops at the start screen, so hidden parents below it count but the screen
        // itself needs no window. A name that finds no child also reads as not shown.
        return item != nullptr && item->isVisibleTo(startup.get());
    }

    // Logs in through both stages with answers that accept the player.
    void logIn() {
        // Starts with chooseReal, so it works from the first choice, including after goBack or
        // returnToChoices. The ASSERT lines end only this helper, not the test that called it.
        startup->chooseReal();
        startup->loginForm().setFields(QStringLiteral("annie"), QStringLiteral("pw12"));
        startup->loginForm().submit();
        ASSERT_TRUE(
            test.http.respond(kLoginUrl, FakeHttpTransport::ok("<r><result>OK</result><MemberDetails>"
                                                               "<GEOCountry>GB</GEOCountry></MemberDetails></r>")));
        test.scheduler.runPending();
        // The second stage's request goes out while the pending work runs, so by now it is the
        // newest one, and its index is the count less one. Its session id is the one expected
        // later in the launch path.
        ASSERT_TRUE(test.http.respond(test.http.requestCount() - 1,
                                      FakeHttpTransport::ok("<auth><session>GS-998877</session></auth>")));
        test.scheduler.runPending();
    }

    // Members are built in this order and destroyed in reverse, so the screen goes before the
    // services and the test platform it was built on. Keep startup below them.
    FreshProcess fresh;
    TestPlatform test;
    Platform services = test.platform();
    std::unique_ptr<MobileStartup> startup;
    std::vector<std::string> sent;
};

// The fragment leaves out user_id when no id is stored but keeps email even when it is empty.
// Values are percent-encoded: in "u 2&" the space becomes %20 and the ampersand %26, which gives
// u%202%26 and cannot be taken for a separator.
TEST_F(MobileStartupTest, UserIdFragmentEncodesTheStoredIdAndTheEmailField) {
    struct Case {
        // Null means that no id is stored at all, which differs from storing an empty one.
        const char* storedId;
        const char* email;
        const char* fragment;
    };
    for (const Case& c : {Case{"u1", "", "&user_id=u1&email="}, Case{nullptr, "a b@x.test", "&email=a%20b%40x.test"},
                          Case{"u 2&", "p@x.test", "&user_id=u%202%26&email=p%40x.test"}}) {
        // Without this the id u1 of the first case would still be stored in the second, which
        // expects no user_id.
        test.storage.clearArea("mobile");
        if (c.storedId != nullptr) {
            test.storage.write("mobile", "userID", c.storedId);
        }
        test.storage.write("mobile", "email", c.email);
        // A new screen is made once the storage holds this case's values.
        EXPECT_EQ(make().userID(), c.fragment);
    }
    // With an argument, userID stores the id instead of building the fragment.
    startup->userID("u9");
    EXPECT_EQ(test.storage.read("mobile", "userID"), "u9");
}

TEST_F(MobileStartupTest, FreePlayAsksForAVersionThenSendsFreePlayAndKeepsTheEmail) {
    test.storage.write("mobile", "email", "p@x.test");
    make();
    EXPECT_EQ(GameState::state(), GameState::MOBILE_STARTUP);
    EXPECT_TRUE(shown("playOptionsMC"));
    EXPECT_FALSE(shown("gameOptionsMC") || shown("backBtn") || shown("loaderMC") || shown("loginFormMC"));
    // Choosing the kind of play only fixes the server and the state. The event waits until a
    // version is chosen, as the single entry in sent shows further down.
    startup->chooseFree();
    EXPECT_TRUE(GlobalConfig::FREE_PLAY);
    EXPECT_EQ(GlobalConfig::SERVER_PATH, "https://free.test:8443");
    EXPECT_EQ(GameState::state(), GameState::MOBILE_FREE_PLAY);
    EXPECT_TRUE(shown("gameOptionsMC") && shown("backBtn"));
    EXPECT_FALSE(shown("playOptionsMC"));
    startup->chooseVersion("brown");
    EXPECT_EQ(sent, std::vector<std::string>{"free"});
    EXPECT_EQ(GlobalConfig::MOBILE_PLAY_VERSION, "brown");
    EXPECT_TRUE(shown("loaderMC"));
    EXPECT_FALSE(shown("gameOptionsMC") || shown("backBtn"));
    EXPECT_EQ(test.storage.read("mobile", "email"), "p@x.test");
    // A failed launch leads back to the version choice, not to the first choice, so the player can
    // pick again without repeating the earlier step.
    startup->freePlayError();
    EXPECT_TRUE(shown("gameOptionsMC") && shown("backBtn"));
    EXPECT_FALSE(shown("loaderMC"));
}

TEST_F(MobileStartupTest, ShownEmailPanelChecksTheAddress) {
    make();
    startup->chooseFree();
    // The panel is made visible directly, so the test does not depend on a step of the screen that
    // would show it.
    startup->child<Clip>("userDetailsMC")->setVisible(true);
    startup->child<InputField>("userDetailsMC.emailTxt")->setText(QStringLiteral("not-an-address"));
    startup->chooseVersion("social");
    // A refused address stops the launch before the event is sent, and the reason goes to the
    // panel's own error line.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(startup->child<TextField>("userDetailsMC.errorTxt")->text(), "Please enter a valid email address.");
    // Typing clears the line.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The key event goes straight to the field, so no window or keyboard focus is needed.
    startup->child<InputField>("userDetailsMC.emailTxt")->type(key);
    EXPECT_EQ(startup->child<TextField>("userDetailsMC.errorTxt")->text(), "");
}

TEST_F(MobileStartupTest, RealPlayLogsInChoosesAVersionAndCarriesTheSession) {
    make();
    logIn();
    EXPECT_FALSE(GlobalConfig::FREE_PLAY);
    EXPECT_EQ(GlobalConfig::SERVER_PATH, "https://real.test:8443");
    EXPECT_EQ(GameState::state(), GameState::MOBILE_LOGGED_IN);
    EXPECT_TRUE(shown("gameOptionsMC") && shown("backBtn"));
    EXPECT_FALSE(shown("loginFormMC") || shown("loaderMC"));
    startup->chooseVersion("black");
    EXPECT_EQ(sent, std::vector<std::string>{"real"});
    // The chosen version and the session from the second login answer are both put into the path.
    // The screen only prepares it and sends the event.
    EXPECT_EQ(GlobalConfig::REAL_PLAY_PATH, "/player/mobileGameLauncher.jsp?game=black&JSESSIONID=GS-998877");
    // A second launch after a failure carries one query.
    startup->returnToChoices();
    logIn();
    startup->chooseVersion("social");
    // The path is built anew: game=social stands where game=black stood, and there is still a
    // single JSESSIONID.
    EXPECT_EQ(GlobalConfig::REAL_PLAY_PATH, "/player/mobileGameLauncher.jsp?game=social&JSESSIONID=GS-998877");
}

TEST_F(MobileStartupTest, FailedLoginShowsTheFormAndTheBackButton) {
    make();
    startup->chooseReal();
    EXPECT_EQ(GameState::state(), GameState::MOBILE_REAL_PLAY);
    EXPECT_TRUE(shown("loginFormMC") && shown("backBtn"));
    startup->loginForm().setFields(QStringLiteral("annie"), QStringLiteral("wrong"));
    startup->loginForm().submit();
    // While the answer is awaited the loader replaces both the form and the back button, so the
    // player cannot leave in the middle of a login.
    EXPECT_TRUE(shown("loaderMC"));
    EXPECT_FALSE(shown("backBtn") || shown("loginFormMC"));
    ASSERT_TRUE(test.http.respond(kLoginUrl, FakeHttpTransport::ok("<r><result>NO</result></r>")));
    test.scheduler.runPending();
    EXPECT_EQ(GameState::state(), GameState::MOBILE_LOGIN_FAILED);
    EXPECT_TRUE(shown("loginFormMC") && shown("backBtn"));
    EXPECT_FALSE(shown("loaderMC"));
    // The answer carries no error element, so the text ends in (SA) alone. An answer with error
    // 2008 ends in (SA 2008) instead.
    EXPECT_EQ(startup->loginForm().errorLine().text(),
              "The casino did not accept the login. Tap LOGIN to try "
              "again; if it keeps failing, contact Customer Support. (SA)");
    // The line, the longest of the refusals, lies whole above the login button.
    const TextField& line = startup->loginForm().errorLine();
    // Measures the lines as laid out, since wrapped text can reach lower than the field's nominal
    // box.
    const QRectF drawn = line.mapRectToScene(line.linesRect());
    const auto* button = startup->loginForm().childItem(QStringLiteral("loginBtn"));
    EXPECT_LT(drawn.bottom(), button->mapRectToScene(button->boundingRect() | button->childrenBoundingRect()).top());
}

TEST_F(MobileStartupTest, BackReturnsToThePlayChoice) {
    make();
    startup->chooseReal();
    startup->goBack();
    EXPECT_TRUE(shown("playOptionsMC"));
    EXPECT_FALSE(shown("loginFormMC") || shown("backBtn"));
    // Also shows that a login can be started again after going back from the form.
    logIn();
    // Makes sure the second goBack starts from the version choice. Otherwise the checks after it
    // could pass without testing that step.
    ASSERT_TRUE(shown("gameOptionsMC"));
    startup->goBack();
    EXPECT_TRUE(shown("playOptionsMC"));
    EXPECT_FALSE(shown("gameOptionsMC") || shown("backBtn") || shown("loginFormMC"));
}

// Only opt1 set to true shows the button. A false or absent opt1 and a failed request all leave it
// hidden, and opt2 has no influence.
TEST_F(MobileStartupTest, Opt1AloneShowsTheRegisterButton) {
    struct Case {
        HttpResult answer;
        bool shown;
    };
    for (const Case& c : {Case{FakeHttpTransport::ok("<s><opt1>true</opt1><opt2>false</opt2></s>"), true},
                          Case{FakeHttpTransport::ok("<s><opt1>false</opt1><opt2>true</opt2></s>"), false},
                          Case{FakeHttpTransport::ok("<s><opt2>true</opt2></s>"), false},
                          Case{FakeHttpTransport::transportError(), false}}) {
        // Each case needs its own screen, because the settings are requested when the screen is
        // made.
        make();
        ASSERT_TRUE(test.http.respond(kSettingsUrl, c.answer));
        test.scheduler.runPending();
        const auto* button = startup->loginForm().childItem(QStringLiteral("registerBtn"));
        // Visibility is asked relative to the form, because the form itself is still hidden until
        // real play is chosen.
        EXPECT_EQ(button->isVisibleTo(&startup->loginForm()), c.shown) << c.answer.body;
    }
}

TEST_F(MobileStartupTest, RegisterButtonOpensTheRegistrationPage) {
    make();
    startup->loginForm().login().requestRegistration();
    // The address is SITE_URL followed by the page's path. The test device records it instead of
    // opening a browser.
    EXPECT_EQ(test.device.openedUrls, std::vector<std::string>{"https://site.test/Contents/Register.aspx"});
}

TEST_F(MobileStartupTest, PasswordFieldShowsDotsOnly) {
    make();
    startup->chooseReal();
    auto& password = startup->loginForm().passwordField();
    for (const char* key : {"s", "3", "c"}) {
        // The key code is the same unknown one for all three presses, so the characters can only
        // come from the event's text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(key));
        password.type(press);
    }
    EXPECT_EQ(password.text(), "s3c");
    // The field keeps the real text for the login and draws one bullet, U+2022, per character:
    // three for s3c.
    EXPECT_EQ(password.shownText(), QString(3, QChar(0x2022)));
    EXPECT_EQ(password.child<TextField>("text")->text(), QString(3, QChar(0x2022)));
    EXPECT_EQ(startup->loginForm().userNameField().shownText(), startup->loginForm().userNameField().text());
}

struct RecordingReport : StartScreenReport {
    // Stores a copy of each view, so later changes of the screen do not alter what was recorded.
    void startScreen(const StartScreenView& view) override { views.push_back(view); }
    std::vector<StartScreenView> views;
};

// The toggle at the password field's right end shows the characters typed and hides them
// again; a login sent masks them, so the form that comes back shows dots. Nothing the start
// screen reports holds the password.
TEST_F(MobileStartupTest, PasswordToggleShowsTheCharactersUntilTheLoginIsSent) {
    RecordingReport report;
    make().reportTo(&report);
    startup->chooseReal();
    MobileLoginForm& form = startup->loginForm();
    InputField& password = form.passwordField();
    form.setFields(QStringLiteral("annie"), QStringLiteral("s3c"));
    Clip& toggle = form.passwordToggle();
    // Looks the text up at each call, so it follows the toggle through its changes.
    const auto label = [&toggle] { return toggle.child<TextField>("revealLbl")->text(); };
    EXPECT_EQ(password.shownText(), QString(3, QChar(0x2022)));
    EXPECT_EQ(label(), "SHOW");

    // Calls the tap handler directly, without going through the pointer handling.
    toggle.onTap(toggle);
    EXPECT_EQ(password.shownText(), "s3c");
    EXPECT_EQ(password.child<TextField>("text")->text(), "s3c");
    EXPECT_EQ(label(), "HIDE");
    toggle.onTap(toggle);
    EXPECT_EQ(password.shownText(), QString(3, QChar(0x2022)));
    EXPECT_EQ(label(), "SHOW");

    // The toggle lies on the field, inside its box, and the text keeps clear of it.
    const QRectF box = password.mapRectToScene(password.child<Clip>("box")->boundingRect());
    const QRectF drawn = toggle.mapRectToScene(toggle.boundingRect() | toggle.childrenBoundingRect());
    EXPECT_TRUE(box.contains(drawn));
    EXPECT_GE(drawn.height(), 48);

    // Reveals the password once more, so that the check after submit shows that sending the login
    // masked it.
    toggle.onTap(toggle);
    form.submit();
    EXPECT_FALSE(password.revealed());
    ASSERT_TRUE(
        test.http.respond(kLoginUrl, FakeHttpTransport::ok("<r><result>FAILED</result><error>2008</error></r>")));
    test.scheduler.runPending();
    EXPECT_TRUE(shown("loginFormMC"));
    EXPECT_EQ(password.shownText(), QString(3, QChar(0x2022)));
    EXPECT_EQ(form.errorLine().text().toStdString(),
              "The user name or the password is not right. Check both and tap LOGIN again. (SA 2008)");
    // With no views recorded the loop below would pass without checking anything.
    ASSERT_FALSE(report.views.empty());
    for (const StartScreenView& view : report.views) {
        EXPECT_EQ(view.loginError.find("s3c"), std::string::npos);
        EXPECT_EQ(view.emailError.find("s3c"), std::string::npos);
    }
}

TEST_F(MobileStartupTest, ReportsEachChangeOfWhatItShows) {
    RecordingReport report;
    make().reportTo(&report);
    // Runs the pending work after each action, so that one action's changes are reported before
    // the next action begins.
    const auto turn = [this](const std::function<void()>& action) {
        action();
        test.scheduler.runPending();
    };
    turn([this] { startup->chooseReal(); });
    turn([this] {
        // A user name of two spaces counts as blank and is refused with the same text as a missing
        // one.
        startup->loginForm().setFields(QStringLiteral("  "), QStringLiteral("pw12"));
        startup->loginForm().submit();
    });
    turn([this] { startup->loginForm().submit(); });  // the same line again: nothing new to report
    turn([this] { startup->goBack(); });
    turn([this] { startup->chooseLanguage("it"); });
    turn([this] { startup->chooseLanguage("it"); });  // chosen already
    // After detaching, the screen still changes with chooseFree but adds no view.
    startup->reportTo(nullptr);
    turn([this] { startup->chooseFree(); });
    // Attaching gives the first view. The form, its refusal, the way back and the new language
    // give the other four, while the repeated submit and the repeated language give none. ASSERT
    // is needed because the views are indexed below.
    ASSERT_EQ(report.views.size(), 5u);
    // The values are positional, so a field added to or moved within StartScreenView changes what
    // these lines mean. The last one is the language.
    const StartScreenView start{true, false, false, false, false, "", "", "en"};
    StartScreenView login{false, false, true, false, true, "", "", "en"};
    EXPECT_EQ(report.views[0], start);
    EXPECT_EQ(report.views[1], login);
    login.loginError = "Please enter a valid username and password.";
    EXPECT_EQ(report.views[2], login);
    // Going back hides the form but does not clear its refusal, so the text is still expected in
    // the view.
    StartScreenView back{true, false, false, false, false, "", login.loginError, "en"};
    EXPECT_EQ(report.views[3], back);
    back.language = "it";
    EXPECT_EQ(report.views[4], back);
}

// Each language button puts the screen's words in its language and names the document the
// start-up loads; the table choice says what each table is.
class StartScreenLanguage : public MobileStartupTest, public testing::WithParamInterface<std::string> {
protected:
    // The dotted path leads down through nested children and must end at an existing text field,
    // as the result is used unchecked.
    [[nodiscard]] QString label(const char* path) const {
        return startup->child<TextField>(QString::fromLatin1(path))->text();
    }
};

TEST_P(StartScreenLanguage, ItsButtonPutsTheScreenAndTheGameInTheLanguage) {
    make();
    EXPECT_EQ(startup->language(), "en");
    Clip* button = startup->child(QStringLiteral("languageMC.") + QString::fromStdString(GetParam()));
    ASSERT_NE(button, nullptr);
    // Stops the test before a handler that was not set would be called.
    ASSERT_TRUE(button->onTap);
    button->onTap(*button);
    EXPECT_EQ(startup->language(), GetParam());
    EXPECT_EQ(GlobalConfig::LANGUAGE, GetParam());
    const StartTexts& words = StartTexts::of(GetParam());
    EXPECT_EQ(label("playOptionsMC.freeBtn.freeTxt"), QString::fromUtf8(words.freePlay));
    EXPECT_EQ(label("playOptionsMC.realBtn.realTxt"), QString::fromUtf8(words.realPlay));
    EXPECT_EQ(label("gameOptionsMC.headingTxt"), QString::fromUtf8(words.chooseTable));
    EXPECT_EQ(label("backBtn.backTxt"), QString::fromUtf8(words.back));
    for (const char* version : {"social", "black", "brown"}) {
        const QString path = QStringLiteral("gameOptionsMC.") + QString::fromLatin1(version);
        // The table names are not translated: the label is the version's id in capitals, such as
        // SOCIAL, in each language.
        EXPECT_EQ(startup->child<TextField>(path + ".label")->text(), QString::fromLatin1(version).toUpper());
        EXPECT_FALSE(startup->child<TextField>(path + ".descriptionTxt")->text().isEmpty()) << version;
    }
    for (const std::string& code : StartTexts::codes()) {
        // Compares two truth values, so it checks both that the chosen language's button is fully
        // opaque and that the others are not.
        EXPECT_EQ(startup->child(QStringLiteral("languageMC.") + QString::fromStdString(code))->opacity() == 1.0,
                  code == GetParam())
            << code;
    }
}

TEST_P(StartScreenLanguage, StaysWhileAChoiceIsOnItsWay) {
    make().chooseLanguage(GetParam());
    // Takes free play and the version in one call, which leaves the screen waiting for the launch.
    startup->chooseFreePlay("black");
    ASSERT_TRUE(startup->waiting());
    EXPECT_FALSE(shown("languageMC"));
    for (const std::string& other : StartTexts::codes()) {
        // Tries the offered languages and then one that is not offered. None may change the
        // language while the launch is pending.
        startup->chooseLanguage(other);
    }
    startup->chooseLanguage("fr");
    EXPECT_EQ(startup->language(), GetParam());
    EXPECT_EQ(GlobalConfig::LANGUAGE, GetParam());
    // The failure ends the wait, and the language buttons come back.
    startup->freePlayError();
    EXPECT_TRUE(shown("languageMC"));
}

// A registry language the screen does not offer leaves it in the first language offered.
TEST_F(MobileStartupTest, StartsInEnglishWhenTheRegistryNamesALanguageNotOffered) {
    // Must be set before make(), which settles the language as it builds the screen and writes the
    // result back to the configuration.
    GlobalConfig::LANGUAGE = "fr";
    make();
    EXPECT_EQ(startup->language(), "en");
    EXPECT_EQ(GlobalConfig::LANGUAGE, "en");
    EXPECT_EQ(startup->child<TextField>(QStringLiteral("playOptionsMC.freeBtn.freeTxt"))->text().toStdString(),
              StartTexts::of("en").freePlay);
}

// The language code becomes part of the test's name, so it may hold only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Codes, StartScreenLanguage, testing::ValuesIn(StartTexts::codes()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

// The login form on the start screen of each variant, laid out as the shells do it: built for
// the tablet's stage, then fitted to the variant's.
struct StageSize {
    const char* variant;
    double width;
    double height;
};

// GoogleTest finds this by the argument's type and prints the variant's name instead of the raw
// bytes. It has to stay in the namespace of StageSize.
void PrintTo(const StageSize& size, std::ostream* out) {
    *out << size.variant;
}

class LoginFormOnStage : public MobileStartupTest, public testing::WithParamInterface<StageSize> {
protected:
    // The order matters: the screen is built at 768 by 1024, and only then are the stage statics
    // changed and the screen fitted. For the phone the width shrinks to 0.625 of the original and
    // the height to about 0.78, so the proportions change too. For the tablet the size stays the
    // same.
    void SetUp() override {
        MobileStartupTest::SetUp();
        GlobalConfig::STAGE_WIDTH = 768;
        GlobalConfig::STAGE_HEIGHT = 1024;
        make();
        GlobalConfig::STAGE_WIDTH = GetParam().width;
        GlobalConfig::STAGE_HEIGHT = GetParam().height;
        startup->fitStage();
    }
    // The area a part of the screen draws, on the stage.
    [[nodiscard]] QRectF drawn(const QGraphicsItem& item) const {
        // Includes the children, because a clip's own bounds need not cover what its children
        // draw. The result is in the start screen's coordinates, which the test compares with a
        // stage that begins at 0,0.
        return item.mapRectToItem(startup.get(), item.boundingRect() | item.childrenBoundingRect());
    }
    [[nodiscard]] QRectF drawn(const char* path) const { return drawn(*startup->child(QString::fromLatin1(path))); }
};

TEST_P(LoginFormOnStage, LiesWhollyOnTheStageClearOfTheTitleAndTheButtons) {
    startup->loginForm().showRegisterButton(true);  // the form at its tallest
    startup->chooseReal();
    startup->loginForm().setFields(QStringLiteral("annie"), QStringLiteral("wrong"));
    startup->loginForm().submit();
    // A refusal without an error code gives the longest message, so together with the register
    // button the form is tested at its fullest.
    ASSERT_TRUE(test.http.respond(kLoginUrl, FakeHttpTransport::ok("<r><result>NO</result></r>")));
    test.scheduler.runPending();
    // The comparisons below only mean something if these parts are on the screen together.
    ASSERT_TRUE(shown("loginFormMC") && shown("backBtn") && shown("trvBtn") && shown("languageMC"));

    const QRectF stage(0, 0, GetParam().width, GetParam().height);
    const QRectF form = drawn("loginFormMC.bg");
    EXPECT_TRUE(stage.contains(form)) << form.x() << "," << form.y() << " " << form.width() << "x" << form.height();
    const auto* title = startup->child<TextField>(QStringLiteral("title"));
    // Uses the title's lines rather than its field, whose empty room may overlap the form
    // harmlessly.
    const QRectF titleLines = title->mapRectToItem(startup.get(), title->linesRect());
    EXPECT_FALSE(form.intersects(titleLines)) << "title";
    for (const char* part : {"backBtn", "trvBtn", "languageMC"}) {
        EXPECT_FALSE(form.intersects(drawn(part))) << part;
    }

    // Inside it, the longest refusal lies whole above the login button, and the toggle on the
    // password field keeps a thumb's room.
    MobileLoginForm& login = startup->loginForm();
    const TextField& line = login.errorLine();
    const QRectF lines = line.mapRectToItem(startup.get(), line.linesRect());
    EXPECT_TRUE(form.contains(lines));
    EXPECT_LT(lines.bottom(), drawn("loginFormMC.loginBtn").top());
    const QRectF box = drawn(*login.passwordField().child<Clip>("box"));
    const QRectF toggle = drawn(login.passwordToggle());
    EXPECT_TRUE(box.contains(toggle));
    // Measured after the fitting, so on the phone the toggle must still be 48 stage units high
    // once the screen has been adapted.
    EXPECT_GE(toggle.height(), 48);
    for (const char* part : {"loginTxt", "passwordTxt", "loginBtn", "registerBtn"}) {
        EXPECT_TRUE(form.contains(drawn(*login.child(QString::fromLatin1(part))))) << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, LoginFormOnStage,
                         testing::Values(StageSize{"tablet", 768, 1024}, StageSize{"phone", 480, 800}),
                         [](const testing::TestParamInfo<StageSize>& size) { return std::string(size.param.variant); });

}  // namespace
}  // namespace roulette
