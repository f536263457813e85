/*
 * Runs the start screen: the player picks free or real play, logs in for real play, picks a table,
 * and the screen then announces the launch as an event. The constructor builds the parts once;
 * later steps mostly show and hide them through `show`, which also reports the change. The choice
 * travels through `GlobalConfig`, where the play mode, host, table version and launch path are
 * written before the event goes out. From then on `isWaiting` blocks further choices of table or
 * language until `freePlayError` or `returnToChoices` clears it.
 */
#include "login/MobileStartup.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/GameState.h"
#include "login/InputField.h"
#include "login/MobileLoginForm.h"
#include "login/StartArt.h"
#include "login/StartTexts.h"
#include "platform/Device.h"
#include "platform/LocalStorage.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "utilities/Debug.h"
#include "utilities/DocumentEntries.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace roulette {

namespace {

// The spinner turns by one dot a step, so 10 dots at 90 ms make a full turn in 900 ms.
constexpr double kSpinnerRadius = 34;
constexpr int kSpinnerDots = 10;
constexpr Milliseconds kSpinStep{90};
constexpr double kVersionHeight = 92;
constexpr double kLanguageWidth = 72;
constexpr double kLanguageHeight = 48;
constexpr double kLanguageGap = 10;
constexpr double kEdge = 24;
constexpr double kUnchosenOpacity = 0.5;
// The gold rule under the title.
constexpr double kRuleBelowTitle = 88;
constexpr double kRuleWidth = 360;
constexpr double kRuleHeight = 3;
// The bottom buttons: back on the left, the casino's site on the right; back is the taller.
constexpr double kBackWidth = 160;
constexpr double kBackHeight = 56;
constexpr double kSiteWidth = 260;
constexpr double kSiteHeight = 52;

// Draws the dots around the item's own origin, so that rotating the item spins them in place.
ShapeClip* spinnerDots() {
    auto* dots = new ShapeClip;
    for (int i = 0; i < kSpinnerDots; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSpinnerDots;
        QPainterPath dot;
        dot.addEllipse(QPointF(kSpinnerRadius * std::cos(angle), kSpinnerRadius * std::sin(angle)), 7, 7);
        // The opacity climbs around the circle from 40 for the first dot to 255 for the last,
        // which gives the trail. The division is in whole numbers: dot 3 gets 40 + 645 / 9 = 111.
        // At least two dots are needed, or the divisor is zero.
        dots->addPath(dot, QBrush(QColor(0xf3, 0xd7, 0x7a, 40 + 215 * i / (kSpinnerDots - 1))));
    }
    return dots;
}

}  // namespace

// Creates the children first, then connects them, and only then sets the language and the
// positions, since both of those steps reach into the finished parts.
MobileStartup::MobileStartup(Platform& services, QGraphicsItem* parent)
    : Clip(parent), platform(services), spin(services.scheduler, kSpinStep) {
    // Covers and takes every touch meant for the game screen below.
    background = addChild(QStringLiteral("bg"), new ShapeClip);
    title = addChild(QStringLiteral("title"),
                     StartArt::label(QStringLiteral("ROULETTE"), 64, 0xf3d77a, GlobalConfig::STAGE_WIDTH));

    playOptionsMC = addChild(QStringLiteral("playOptionsMC"), new Clip);
    freeBtn =
        playOptionsMC->addChild(QStringLiteral("freeBtn"), StartArt::button(QString(), QStringLiteral("freeTxt")));
    realBtn =
        playOptionsMC->addChild(QStringLiteral("realBtn"), StartArt::button(QString(), QStringLiteral("realTxt")));
    realBtn->setY(StartArt::kButtonHeight + 32);

    gameOptionsMC = addChild(QStringLiteral("gameOptionsMC"), new Clip);
    constexpr double kHeadingWidth = 520;
    auto* heading =
        gameOptionsMC->addChild(QStringLiteral("headingTxt"), StartArt::label(QString(), 30, 0xffffff, kHeadingWidth));
    // Centres the heading over the buttons; x is negative when the heading is the wider of the
    // two.
    heading->setX((StartArt::kButtonWidth - kHeadingWidth) / 2);
    double y = heading->textHeight() + 20;
    // The English entry supplies only the list of versions here; the descriptions are filled in by
    // `showWords`. A version is also the name of its button, so the tables of the other languages
    // must use the same versions.
    for (const StartTexts::Table& table : StartTexts::of("en").tables) {
        // A string of its own, which the tap handler below copies and keeps after the loop has
        // ended.
        const std::string version = table.version;
        auto* versionBtn = gameOptionsMC->addChild(
            QString::fromStdString(version),
            StartArt::describedButton(QString::fromStdString(version).toUpper(), QStringLiteral("label"), QString(),
                                      QStringLiteral("descriptionTxt"), StartArt::kButtonWidth, kVersionHeight));
        versionBtn->setY(y);
        y += kVersionHeight + 16;
        versionBtn->onTap = [this, version](Clip&) { chooseVersion(version); };
    }
    createLanguageButtons();

    userDetailsMC = addChild(QStringLiteral("userDetailsMC"), new Clip);
    emailTxt = userDetailsMC->addChild(QStringLiteral("emailTxt"), new InputField(StartArt::kButtonWidth, 60, false));
    errorTxt = userDetailsMC->addChild(QStringLiteral("errorTxt"),
                                       StartArt::label(QString(), 18, 0xff6f61, StartArt::kButtonWidth, false));
    errorTxt->setY(70);
    emailTxt->setText(QString::fromStdString(platform.storage.read(kStorageArea, "email").value_or("")));
    // Editing the address withdraws the complaint about it. The text is cleared without `show`, so
    // the change has to be reported here.
    emailTxt->onEdited = [this] {
        if (!errorTxt->text().isEmpty()) {
            errorTxt->setText(QString());
            notifyChanged();
        }
    };

    loaderMC = addChild(QStringLiteral("loaderMC"), new Clip);
    auto* dots = loaderMC->addChild(QStringLiteral("spinner"), spinnerDots());
    auto* wait = loaderMC->addChild(QStringLiteral("waitTxt"), StartArt::label(QString(), 24, 0xffffff, 240));
    wait->setPos(-120, kSpinnerRadius + 24);
    // The timer also stops itself once the loader cannot be seen, which covers the case that a
    // parent was hidden without `showLoader(false)`.
    spin.onTimer = [this, dots] {
        if (!loaderMC->isVisible()) {
            spin.stop();
            return;
        }
        // Moves on by 36 degrees, exactly one dot, and wraps at 360 so the angle does not grow
        // without limit.
        dots->setRotation(std::fmod(dots->rotation() + 360.0 / kSpinnerDots, 360.0));
    };

    backBtn = addChild(QStringLiteral("backBtn"),
                       StartArt::button(QString(), QStringLiteral("backTxt"), kBackWidth, kBackHeight));
    trvBtn = addChild(QStringLiteral("trvBtn"),
                      StartArt::button(QString(), QStringLiteral("trvTxt"), kSiteWidth, kSiteHeight));
    loginFormMC = addChild(QStringLiteral("loginFormMC"), new MobileLoginForm(platform));

    for (Clip* hidden : {loaderMC, backBtn, gameOptionsMC, userDetailsMC}) {
        hidden->setVisible(false);
    }
    backBtn->onTap = [this](Clip&) { goBack(); };
    trvBtn->onTap = [this](Clip&) { launchSite(); };
    freeBtn->onTap = [this](Clip&) { chooseFree(); };
    realBtn->onTap = [this](Clip&) { chooseReal(); };

    TwoStageLogin& login = loginFormMC->login();
    // The login listeners are bound to `lifetime`, as they use this screen through `this`.
    login.addEventListener(
        TwoStageLogin::LAUNCH_REGISTRATION,
        [this](const EventParams&) { platform.device.openInBrowser(GlobalConfig::SITE_URL + kRegistrationPage); },
        lifetime.token());
    login.addEventListener(
        TwoStageLogin::LOGGING_IN,
        [this](const EventParams&) {
            // Back is taken away while the login runs, so the player cannot leave in the middle of
            // it; both outcomes below bring it back.
            showLoader(true);
            show(backBtn, false);
        },
        lifetime.token());
    login.addEventListener(
        TwoStageLogin::LOGIN_SUCCESS,
        [this](const EventParams&) {
            showLoader(false);
            // A successful login leads to the choice of table, not yet to the game: this screen's
            // own `LOGIN_SUCCESS` goes out from `chooseVersion`.
            show(gameOptionsMC, true);
            show(backBtn, true);
            GameState::state(GameState::MOBILE_LOGGED_IN);
        },
        lifetime.token());
    login.addEventListener(
        TwoStageLogin::LOGIN_FAILURE,
        [this](const EventParams&) {
            showLoader(false);
            show(backBtn, true);
            GameState::state(GameState::MOBILE_LOGIN_FAILED);
        },
        lifetime.token());
    // The form changes its error line and visibility by itself, without `show`, so its changes are
    // passed on from here.
    loginFormMC->changed = [this] { notifyChanged(); };

    // Without a real-play host (a free-play installation) there is no settings document.
    if (!GlobalConfig::REAL_PLAY_HOST.empty()) {
        // The answer arrives later through `readSettings`; the screen is usable meanwhile, with
        // the register button hidden.
        HttpRequest settings;
        settings.url = "https://" + GlobalConfig::REAL_PLAY_HOST + kSettingsDocument;
        platform.http.send(settings, lifetime.token(), [this](const HttpResult& result) { readSettings(result); });
    }
    // Also writes the first words on the buttons, which were created with empty labels, so it must
    // follow the creation of all parts. A configured language that is not offered gives way to the
    // first one that is.
    chooseLanguage(StartTexts::offered(GlobalConfig::LANGUAGE) ? GlobalConfig::LANGUAGE : StartTexts::codes().front());
    fitStage();
    GameState::state(GameState::MOBILE_STARTUP);
}

MobileStartup::~MobileStartup() = default;

// Places the buttons in a row from x = 0 in steps of 72 + 10 = 82; `fitStage` moves the whole row
// to the right edge.
void MobileStartup::createLanguageButtons() {
    languageMC = addChild(QStringLiteral("languageMC"), new Clip);
    double x = 0;
    for (const std::string& code : StartTexts::codes()) {
        auto* choice = languageMC->addChild(QString::fromStdString(code),
                                            StartArt::button(QString::fromStdString(code).toUpper(),
                                                             QStringLiteral("label"), kLanguageWidth, kLanguageHeight));
        choice->setX(x);
        x += kLanguageWidth + kLanguageGap;
        choice->onTap = [this, code](Clip&) { chooseLanguage(code); };
    }
}

// Ignores a language that is not offered or already in force, and any choice while a launch is
// under way.
void MobileStartup::chooseLanguage(const std::string& code) {
    if (isWaiting || !StartTexts::offered(code) || code == languageCode)
        return;
    languageCode = code;
    // Must be set before `showWords`, because the login form takes its language from here and not
    // from `languageCode`.
    GlobalConfig::LANGUAGE = code;
    showWords();
    notifyChanged();
}

// Rewrites the texts in place and keeps the parts, so visibility and input survive a change of
// language. Children are found by the names given at their creation.
void MobileStartup::showWords() {
    const StartTexts& words = StartTexts::of(languageCode);
    const auto write = [](const Clip* owner, const char* name, const char* text) {
        owner->child<TextField>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
    };
    write(freeBtn, "freeTxt", words.freePlay);
    write(realBtn, "realTxt", words.realPlay);
    write(gameOptionsMC, "headingTxt", words.chooseTable);
    for (const StartTexts::Table& table : words.tables) {
        write(gameOptionsMC->child(QString::fromLatin1(table.version)), "descriptionTxt", table.description);
    }
    write(loaderMC, "waitTxt", words.pleaseWait);
    write(backBtn, "backTxt", words.back);
    write(trvBtn, "trvTxt", words.visitCasino);
    loginFormMC->showWords();
    if (!errorTxt->text().isEmpty())  // the line only ever says that the address is not valid
        errorTxt->setText(QString::fromUtf8(words.invalidEmail));
    // The chosen language stands at full opacity, the others at half.
    for (const std::string& code : StartTexts::codes()) {
        languageMC->child(QString::fromStdString(code))->setOpacity(code == languageCode ? 1.0 : kUnchosenOpacity);
    }
}

// Takes the document only if the request succeeded, the text parsed and there is a root element.
// Otherwise it is emptied, so that no half-read settings remain, and the register button stays as
// it was.
void MobileStartup::readSettings(const HttpResult& result) {
    if (!result.succeeded() || !GlobalConfig::MOBILE_SETTINGS.load_string(result.body.c_str()) ||
        !GlobalConfig::MOBILE_SETTINGS.document_element()) {
        GlobalConfig::MOBILE_SETTINGS.reset();
        return;
    }
    Debug::log("MOBILE SETTINGS RESPONSE: " + result.body);
    // Only the exact text "true" shows the button; a missing entry or another spelling hides it.
    const bool opt1 = DocumentEntries::text(DocumentEntries::entry(GlobalConfig::MOBILE_SETTINGS, "opt1")) == "true";
    loginFormMC->showRegisterButton(opt1);
}

// Places the parts for the current stage size. On a 480 × 800 stage the rule ends at 96 + 88 + 3 =
// 187 and the bottom buttons start at 800 - 24 - 56 = 720. The login form, 506 high, then lies at
// 187 + (533 - 506) / 2 = 200.5 and ends at 706.5, clear of both.
void MobileStartup::fitStage() {
    const double width = GlobalConfig::STAGE_WIDTH;
    const double height = GlobalConfig::STAGE_HEIGHT;
    QPainterPath stage;
    stage.addRect(0, 0, width, height);
    QLinearGradient felt(0, 0, 0, height);
    felt.setColorAt(0, QColor(0x0b, 0x5e, 0x2f));
    felt.setColorAt(1, QColor(0x04, 0x2a, 0x14));
    // Removes the old felt and rule first, so that a repeated call does not pile up shapes.
    background->clear();
    background->addPath(stage, QBrush(felt));
    QPainterPath rule;
    const double ruleBottom = height * 0.12 + kRuleBelowTitle + kRuleHeight;
    rule.addRect((width - kRuleWidth) / 2, ruleBottom - kRuleHeight, kRuleWidth, kRuleHeight);
    background->addPath(rule, QBrush(QColor(0xd4, 0xaf, 0x37)));
    title->setFieldWidth(width);
    title->setY(height * 0.12);
    const double centreX = (width - StartArt::kButtonWidth) / 2;
    playOptionsMC->setPos(centreX, height * 0.4);
    gameOptionsMC->setPos(centreX, height * 0.3);
    userDetailsMC->setPos(centreX, height * 0.72);
    loaderMC->setPos(width / 2, height * 0.5);
    // The form lies in the middle of the room between the rule and the bottom buttons.
    const double buttonsTop = height - kEdge - kBackHeight;
    loginFormMC->setPos((width - MobileLoginForm::kWidth) / 2,
                        ruleBottom + (buttonsTop - ruleBottom - MobileLoginForm::kHeight) / 2);
    const auto languages = static_cast<double>(StartTexts::codes().size());
    // There is one gap fewer than there are buttons: three languages would take 3 × 72 + 2 × 10 =
    // 236.
    const double languagesWidth = kLanguageWidth * languages + kLanguageGap * (languages - 1);
    languageMC->setPos(width - kEdge - languagesWidth, kEdge);
    backBtn->setPos(kEdge, buttonsTop);
    // Both bottom buttons end at the same distance from the lower edge, so the lower site button
    // starts 4 below the top of back.
    trvBtn->setPos(width - kSiteWidth - kEdge, height - kEdge - kSiteHeight);
}

// Sets the mode and the host before the tables appear, as `chooseVersion` branches on `FREE_PLAY`.
void MobileStartup::chooseFree() {
    GlobalConfig::FREE_PLAY = true;
    GlobalConfig::useHost(GlobalConfig::FREE_PLAY_HOST);
    show(playOptionsMC, false);
    show(backBtn, true);
    show(gameOptionsMC, true);
    GameState::state(GameState::MOBILE_FREE_PLAY);
}

void MobileStartup::chooseReal() {
    // Guards calls that do not come from the button, which `offerRealPlay` hides.
    if (!realPlayOffered) {
        return;
    }
    GlobalConfig::FREE_PLAY = false;
    GlobalConfig::useHost(GlobalConfig::REAL_PLAY_HOST);
    show(playOptionsMC, false);
    show(userDetailsMC, false);
    errorTxt->setText(QString());
    show(backBtn, true);
    // Goes through the flow and not the form: `follow` copies the flow's visibility to the form
    // and would overwrite a value set there directly.
    loginFormMC->login().setVisible(true);
    loginFormMC->focusUserName();
    GameState::state(GameState::MOBILE_REAL_PLAY);
    // Clearing the error text above is reported by nothing else if no part changed its visibility.
    notifyChanged();
}

// Starts the launch of a table. Free play may stop at the address check; real play adds the
// session to the launcher's path. Either way the screen shows the loader and waits before it
// dispatches its event.
void MobileStartup::chooseVersion(const std::string& version) {
    if (isWaiting) {
        return;
    }
    GlobalConfig::MOBILE_PLAY_VERSION = version;
    if (GlobalConfig::FREE_PLAY) {
        const std::string email = emailTxt->text().toStdString();
        // The address is checked only while its field shows; a refusal returns before anything is
        // hidden, so the player can correct it and tap again.
        if (userDetailsMC->isVisibleTo(this) && !Utils::isEmail(email)) {
            errorTxt->setText(QString::fromUtf8(StartTexts::of(languageCode).invalidEmail));
            notifyChanged();
            return;
        }
        errorTxt->setText(QString());
        show(userDetailsMC, false);
        show(backBtn, false);
        show(gameOptionsMC, false);
        showLoader(true);
        // Set before the event, since a listener may report a failure at once through
        // `freePlayError`; set afterwards, it would block the screen for good.
        isWaiting = true;
        dispatchEvent(FREE_PLAY);
        platform.storage.write(kStorageArea, "email", email);
        platform.storage.flush();
        return;
    }
    show(backBtn, false);
    show(gameOptionsMC, false);
    showLoader(true);
    isWaiting = true;
    // Rebuilt from the launcher's own path (without an earlier launch's query), so a second
    // launch carries one query.
    const std::string launcher = GlobalConfig::REAL_PLAY_PATH.substr(0, GlobalConfig::REAL_PLAY_PATH.find('?'));
    // A path ending in "/play?game=a&JSESSIONID=1" is cut to "/play" and given the new query.
    // Without a "?" `find` returns `npos` and `substr` keeps the whole path. Both values are
    // encoded, so a "&" in one cannot split the query.
    GlobalConfig::REAL_PLAY_PATH =
        launcher + "?game=" + urlEncode(version) + "&JSESSIONID=" + urlEncode(loginFormMC->sessionID());
    dispatchEvent(LOGIN_SUCCESS);
}

// Makes both choices in one call. The tables shown by the first are hidden again by the second,
// and as reports are delayed to the next turn, the observer does not see them in between. If the
// address is refused, the screen stays at the tables.
void MobileStartup::chooseFreePlay(const std::string& version) {
    if (isWaiting) {
        return;
    }
    chooseFree();
    chooseVersion(version);
}

void MobileStartup::goBack() {
    showLoader(false);
    show(backBtn, false);
    show(playOptionsMC, true);
    // The form is asked first because it is closed through its flow; the tables are closed
    // directly.
    if (loginFormMC->isVisibleTo(this)) {
        loginFormMC->login().setVisible(false);
    } else if (gameOptionsMC->isVisibleTo(this)) {
        show(gameOptionsMC, false);
        show(userDetailsMC, false);
    }
    GameState::state(GameState::MOBILE_STARTUP);
}

// Undoes the waiting state of `chooseVersion` and returns to the tables. The play mode stays, so
// another table can be tried at once.
void MobileStartup::freePlayError() {
    isWaiting = false;
    showLoader(false);
    show(gameOptionsMC, true);
    show(backBtn, true);
}

// Goes one step further back than `freePlayError`, to the choice between free and real play.
void MobileStartup::returnToChoices() {
    isWaiting = false;
    showLoader(false);
    show(gameOptionsMC, false);
    show(backBtn, false);
    show(playOptionsMC, true);
}

// Builds a piece of a query that starts with "&", to be appended to an existing one. A stored id
// of 42 and an empty address give "&user_id=42&email="; without a stored id the first part is left
// out, while the address part is there even when empty.
std::string MobileStartup::userID() const {
    std::string fragment;
    if (const auto stored = platform.storage.read(kStorageArea, "userID"); stored && !stored->empty()) {
        fragment = "&user_id=" + urlEncode(*stored);
    }
    return fragment + "&email=" + urlEncode(emailTxt->text().toStdString());
}

// Flushed at once, as is the address in `chooseVersion`, so the id does not wait for a later
// write.
void MobileStartup::userID(const std::string& id) {
    platform.storage.write(kStorageArea, "userID", id);
    platform.storage.flush();
}

void MobileStartup::setOperatorCredentials(const OperatorCredentials& credentials) {
    loginFormMC->login().setOperatorCredentials(credentials);
}

void MobileStartup::offerRealPlay(bool offered) {
    realPlayOffered = offered;
    realBtn->setVisible(offered);
}

void MobileStartup::launchSite() {
    if (!GlobalConfig::MAIN_SITE_URL.empty()) {
        platform.device.openInBrowser(GlobalConfig::MAIN_SITE_URL);
    }
}

// Keeps the timer and the loader in step, so the spinner does not tick while hidden.
void MobileStartup::showLoader(bool on) {
    if (on) {
        spin.start();
    } else {
        spin.stop();
    }
    show(loaderMC, on);
    // The language stays as chosen while a choice is on its way.
    show(languageMC, !on);
}

void MobileStartup::show(QGraphicsItem* part, bool on) {
    // `isVisibleTo(this)` leaves aside whether the screen itself is shown, so the parts keep their
    // states while the whole screen is hidden. A call that changes nothing causes no report.
    if (part->isVisibleTo(this) != on) {
        part->setVisible(on);
        notifyChanged();
    }
}

// Takes a snapshot of the parts themselves instead of keeping a second record, so it cannot drift
// from what is displayed.
StartScreenView MobileStartup::view() const {
    StartScreenView now;
    now.playChoice = playOptionsMC->isVisibleTo(this);
    now.versionChoice = gameOptionsMC->isVisibleTo(this);
    now.loginForm = loginFormMC->isVisibleTo(this);
    now.waiting = loaderMC->isVisibleTo(this);
    now.back = backBtn->isVisibleTo(this);
    now.emailError = errorTxt->text().toStdString();
    now.loginError = loginFormMC->login().errorLine();
    now.language = languageCode;
    return now;
}

// Gives a new observer the present state at once, and later only changes; null ends the reports.
// The pointer is not owned, so the observer must outlive its registration.
void MobileStartup::reportTo(StartScreenReport* report) {
    reported = report;
    if (reported != nullptr) {
        lastReported = view();
        reported->startScreen(lastReported);
    }
}

void MobileStartup::notifyChanged() {
    // One report per turn of the event loop: the steps of one choice show as one change.
    if (reported == nullptr || reportPending) {
        return;
    }
    reportPending = true;
    platform.scheduler.schedule(Milliseconds(0), lifetime.token(), [this] {
        // Cleared before the observer is called, so that a change it makes while handling the
        // report can schedule the next one.
        reportPending = false;
        StartScreenView now = view();
        // The observer may have been removed since the report was scheduled. The comparison drops
        // changes that cancelled each other out within the turn, such as a part shown and hidden
        // again.
        if (reported != nullptr && now != lastReported) {
            lastReported = std::move(now);
            reported->startScreen(lastReported);
        }
    });
}

}  // namespace roulette
