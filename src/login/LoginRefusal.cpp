#include "login/LoginRefusal.h"

#include "ui/BuiltInText.h"

#include <array>
#include <cctype>
#include <utility>

namespace roulette {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kEnglish = {{
    {"loginwrongpassword", "The user name or the password is not right. Check both and tap LOGIN again."},
    {"loginnotinyourcountry", "Real play is not available in your country."},
    {"loginenterdetails", "Enter your user name and your password, then tap LOGIN."},
    {"loginaccountdisabled", "Your account is disabled. Please contact Customer Support."},
    {"loginrefused",
     "The casino did not accept the login. Tap LOGIN to try again; if it keeps failing, contact "
     "Customer Support."},
    {"loginnogamesession", "Your login was accepted, but the game could not be opened. Tap LOGIN to try again."},
    {"loginunreachable", "The casino cannot be reached. Check your connection and tap LOGIN again."},
    {"loginsecurity",
     "The casino's identity could not be verified, so your details were not sent. Please try again "
     "later."},
    {"loginshowpassword", "SHOW"},
    {"loginhidepassword", "HIDE"},
}};

// The login service's codes that have words of their own; any other is a plain refusal.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kCodeKeys = {{
    {"2008", "loginwrongpassword"},
    {"2006", "loginnotinyourcountry"},
    {"2007", "loginenterdetails"},
    {"3001", "loginaccountdisabled"},
}};

// A code the answer gave, as shown: letters and digits only, at most ten of them, so that an
// answer can put nothing else on the screen.
std::string_view shownCode(std::string_view code) {
    constexpr std::size_t kLongest = 10;
    if (code.size() > kLongest) {
        return {};
    }
    for (const char c : code) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return {};
        }
    }
    return code;
}

std::string withReference(const std::string& words, std::string_view stage, std::string_view code = {}) {
    std::string line = words + " (" + std::string(stage);
    if (!code.empty()) {
        line += " " + std::string(code);
    }
    return line + ")";
}

}  // namespace

std::string LoginRefusal::text(std::string_view key) {
    return textOrBuiltIn(key, kEnglish);
}

std::string LoginRefusal::siteRefused(std::string_view code) {
    const std::string_view shown = shownCode(code);
    std::string_view key = "loginrefused";
    for (const auto& [known, words] : kCodeKeys) {
        if (known == shown) {
            key = words;
        }
    }
    return withReference(text(key), "SA", shown);
}

std::string LoginRefusal::noGameSession() {
    return withReference(text("loginnogamesession"), "GA");
}

std::string LoginRefusal::unreachable(std::string_view stage) {
    return withReference(text("loginunreachable"), stage);
}

std::string LoginRefusal::securityRefusal() {
    return text("loginsecurity");
}

}  // namespace roulette
