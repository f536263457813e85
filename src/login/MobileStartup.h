#pragma once

#include "display/Clip.h"
#include "login/StartScreenReport.h"
#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"
#include "platform/HttpTransport.h"
#include "platform/Lifetime.h"
#include "platform/Timer.h"

#include <functional>
#include <string>

namespace roulette {

class InputField;
class MobileLoginForm;
class ShapeClip;
class TextField;
struct OperatorCredentials;
struct Platform;

// The start screen: the play choice (`playOptionsMC`: `freeBtn`, `realBtn`), the table
// version choice (`gameOptionsMC`: `social`, `black`, `brown`), the e-mail panel
// (`userDetailsMC`: `emailTxt`, `errorTxt`, never shown by this client), the waiting
// animation `loaderMC`, `backBtn`, the site button `trvBtn` and the login form `loginFormMC`.
// Free play asks for a version and sends "free_play"; real play logs in through the form,
// asks for a version and sends "login_success" with REAL_PLAY_PATH holding the version and
// the game session. The language buttons (`languageMC`: `en`, `it`, `de`) choose the
// language of the screen's own words and of the document the start-up loads. It keeps the
// free-play player's identity in the local storage area
// "mobile" (`email`, `userID`) and reads the mobile settings document at creation.
class MobileStartup : public Clip, public EventDispatcher {
public:
    static constexpr const char* FREE_PLAY = events::kFreePlay;
    static constexpr const char* LOGIN_SUCCESS = events::kLoginSuccess;
    static constexpr const char* kStorageArea = "mobile";
    static constexpr const char* kRegistrationPage = "/Contents/Register.aspx";
    static constexpr const char* kSettingsDocument = "/mobile/mobile_settings.xml";

    explicit MobileStartup(Platform& platform, QGraphicsItem* parent = nullptr);
    ~MobileStartup() override;

    // The buttons.
    void chooseFree();
    void chooseReal();
    void chooseVersion(const std::string& version);
    void goBack();
    void launchSite();
    // The language of the screen and of the game (`GlobalConfig::LANGUAGE`); a code not
    // offered (StartTexts) is ignored. Not while a choice is on its way.
    void chooseLanguage(const std::string& code);
    [[nodiscard]] const std::string& language() const { return languageCode; }
    // Free play with a table version at once, as the buttons make it (the command line).
    void chooseFreePlay(const std::string& version = "social");

    // The free-play launch failed: the version choice and the back button come back.
    void freePlayError();
    // A later step of the start-up failed: the play choice comes back.
    void returnToChoices();

    // "&user_id=" + the stored user id (when there is one), then "&email=" + the e-mail
    // field's text; both percent-encoded.
    [[nodiscard]] std::string userID() const;
    void userID(const std::string& id);

    // The operator's credentials for the login form (from the settings file).
    void setOperatorCredentials(const OperatorCredentials& credentials);
    // Whether real play may be offered (the Android phone client offers free play only).
    void offerRealPlay(bool offered);
    [[nodiscard]] bool offersRealPlay() const { return realPlayOffered; }
    [[nodiscard]] MobileLoginForm& loginForm() const { return *loginFormMC; }
    // Lays the screen out again for the stage size of the registry.
    void fitStage();

    // A choice was made and its launch has not come back yet.
    [[nodiscard]] bool waiting() const { return isWaiting; }
    // What the screen shows now.
    [[nodiscard]] StartScreenView view() const;
    // Reports what the screen shows to `report` now and after every change (on the next turn
    // of the event loop, once for all the changes of one turn); nullptr stops.
    void reportTo(StartScreenReport* report);

private:
    void readSettings(const HttpResult& result);
    void createLanguageButtons();
    // Writes the words of the chosen language into every label of the screen.
    void showWords();
    void showLoader(bool on);
    void show(QGraphicsItem* part, bool on);
    void notifyChanged();

    Platform& platform;
    ShapeClip* background;
    TextField* title;
    Clip* playOptionsMC;
    Clip* freeBtn;
    Clip* realBtn;
    Clip* gameOptionsMC;
    Clip* languageMC;
    Clip* userDetailsMC;
    InputField* emailTxt;
    TextField* errorTxt;
    Clip* loaderMC;
    Clip* backBtn;
    Clip* trvBtn;
    MobileLoginForm* loginFormMC;
    Timer spin;
    StartScreenReport* reported = nullptr;
    StartScreenView lastReported;
    bool reportPending = false;
    bool isWaiting = false;
    bool realPlayOffered = true;
    std::string languageCode;
    Lifetime lifetime;
};

}  // namespace roulette
