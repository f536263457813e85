#pragma once

#include <string>
#include <string_view>

namespace roulette {

// The error line of a failed login in words: what happened and what the player can do, then
// the stage ("SA" the site login, "GA" the game authentication) and the code of the login
// service's answer in brackets, as a reference for support. Each text is the entry of its key
// in a language document once one is in force, else built in, in the language chosen on the
// start screen (`GlobalConfig::LANGUAGE`).
class LoginRefusal {
public:
    LoginRefusal() = delete;

    // The site refused the login; `code` is the answer's "error" (empty without one).
    [[nodiscard]] static std::string siteRefused(std::string_view code);
    // The site accepted the login but the game authentication gave no session.
    [[nodiscard]] static std::string noGameSession();
    // The stage's server could not be reached.
    [[nodiscard]] static std::string unreachable(std::string_view stage);
    // The form was sent without a user name or a password.
    [[nodiscard]] static std::string missingDetails();
    // The server's identity could not be verified at either stage.
    [[nodiscard]] static std::string securityRefusal();
    // The text of a language key of the login.
    [[nodiscard]] static std::string text(std::string_view key);
};

}  // namespace roulette
