#pragma once

#include "display/Clip.h"
#include "login/TwoStageLogin.h"

namespace roulette {

class InputField;
class TextField;
struct Platform;

// The login form of real play: the user name field `loginTxt` (filled with the stored user
// name), the password field `passwordTxt` (dots, or the characters while the player has asked
// to see them with the toggle `revealBtn` at its right end; dots again once the login is
// sent), `loginBtn`, `registerBtn`
// (hidden unless the mobile settings switch it on), the error line `errorTxt` and the
// diagnostic text `dataTxt`, never shown. The login itself, its events and its session id
// are those of `login()`; the form follows its visibility and error line.
class MobileLoginForm : public Clip {
public:
    // Narrow and low enough for the phone's 480 × 800 stage, between its title and its buttons.
    static constexpr double kWidth = 440;
    static constexpr double kHeight = 506;

    explicit MobileLoginForm(Platform& platform, QGraphicsItem* parent = nullptr);

    [[nodiscard]] TwoStageLogin& login() { return flow; }
    [[nodiscard]] const std::string& sessionID() const { return flow.sessionID(); }

    void showRegisterButton(bool on);
    // Writes the form's labels and buttons again in the language chosen (`LoginRefusal::text`).
    void showWords();
    // The login button: logs in with the fields' texts.
    void submit();
    void setFields(const QString& userName, const QString& password);
    void focusUserName();
    // The password field shows its characters (the toggle then offers to hide them) or dots.
    void showPassword(bool on);
    [[nodiscard]] Clip& passwordToggle() const { return *revealBtn; }
    [[nodiscard]] InputField& userNameField() const { return *loginTxt; }
    [[nodiscard]] InputField& passwordField() const { return *passwordTxt; }
    [[nodiscard]] const TextField& errorLine() const { return *errorTxt; }
    // Called after the form's visibility or error line changed.
    std::function<void()> changed;

private:
    void follow();

    TwoStageLogin flow;
    InputField* loginTxt;
    InputField* passwordTxt;
    Clip* revealBtn;
    Clip* loginBtn;
    Clip* registerBtn;
    TextField* errorTxt;
    TextField* dataTxt;
};

}  // namespace roulette
