#pragma once

#include "platform/EventDispatcher.h"
#include "platform/HttpTransport.h"
#include "platform/Lifetime.h"

#include <functional>
#include <map>
#include <string>

namespace roulette {

class LocalStorage;

// The operator's own credentials for the game server's authentication, from the settings
// file. Never shown, traced or written into the diagnostic text.
struct OperatorCredentials {
    std::string id;          // OPERATOR_ID
    std::string password;    // OPERATOR_PASSWORD
    std::string terminalId;  // TERMINAL_ID

    [[nodiscard]] static OperatorCredentials fromSettings(const std::map<std::string, std::string>& settings);
};

// A real-money player's login in two stages: the site login (the user name and password
// posted to LOGIN_PATH, answered with the member's details) and the game authentication (the
// member's details and the operator's credentials sent to SERVER_PATH + USER_AUTH_PATH,
// answered with the game session id). It keeps the last user name in the local storage area
// "login" and refuses iOS players outside the UK. The login form shows its state: whether
// the form is visible, the error line and whether it is centred; `changed` is called after
// each change of them. Events: "logging_in", "login_success", "login_failure", "geo_lock"
// (just before "login_failure") and "launch_registration".
class TwoStageLogin : public EventDispatcher {
public:
    static constexpr const char* LOGGING_IN = "logging_in";
    static constexpr const char* LOGIN_SUCCESS = "login_success";
    static constexpr const char* LOGIN_FAILURE = "login_failure";
    static constexpr const char* GEO_LOCK = "geo_lock";
    static constexpr const char* LAUNCH_REGISTRATION = "launch_registration";
    static constexpr const char* kStorageArea = "login";

    TwoStageLogin(HttpTransport& http, LocalStorage& storage, OperatorCredentials credentials);
    ~TwoStageLogin() override;
    TwoStageLogin(const TwoStageLogin&) = delete;
    TwoStageLogin& operator=(const TwoStageLogin&) = delete;

    // Credentials read after the login was made (the settings file); registered as secrets.
    void setOperatorCredentials(OperatorCredentials credentials);

    // The user name stored by the last attempt; empty when there is none.
    [[nodiscard]] std::string storedUserName() const;

    // The login button: checks the fields and starts stage 1. Ignored while an attempt runs.
    void login(const std::string& userName, const std::string& password);
    // The register button.
    void requestRegistration() { dispatchEvent(LAUNCH_REGISTRATION); }

    void setVisible(bool visible);
    [[nodiscard]] bool visible() const { return shown; }
    [[nodiscard]] bool running() const { return request != 0; }
    [[nodiscard]] const std::string& errorLine() const { return error; }
    [[nodiscard]] bool errorCentred() const { return centred; }
    // The game session id of the last successful attempt.
    [[nodiscard]] const std::string& sessionID() const { return gameSession; }
    // The diagnostic text: never shown, and free of the password, credentials and session ids.
    [[nodiscard]] const std::string& diagnostics() const { return dataTxt; }

    std::function<void()> changed;

private:
    void answerSiteLogin(const HttpResult& result);
    void answerAuthentication(const HttpResult& result);
    void sendAuthentication(const std::string& memberId, const std::string& firstName, const std::string& lastName,
                            const std::string& currency, const std::string& country, const std::string& nickname,
                            const std::string& siteSession);
    // Shows the form with `line`, then sends "login_failure".
    void fail(const std::string& line, bool centre = false);
    void failTransport(const HttpResult& result, const char* stage);
    void note(const std::string& line);
    void notifyChanged();

    HttpTransport& transport;
    LocalStorage& storage;
    OperatorCredentials operatorCredentials;
    HttpTransport::RequestId request = 0;
    bool shown = false;
    std::string error;
    bool centred = false;
    std::string gameSession;
    std::string dataTxt;
    Lifetime lifetime;
};

}  // namespace roulette
