#include "login/LoginRefusal.h"

#include "login/LoginTexts.h"
#include "ui/Language.h"
#include "utilities/GlobalConfig.h"

#include <array>
#include <cctype>
#include <utility>

namespace roulette {

namespace {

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
    // Appended piece by piece: gcc 12 at -O3 warns wrongly (-Wrestrict) of a literal added to a string.
    std::string line = words;
    line += " (";
    line += stage;
    if (!code.empty()) {
        line += ' ';
        line += code;
    }
    line += ')';
    return line;
}

}  // namespace

std::string LoginRefusal::text(std::string_view key) {
    if (!Language::getInstance().holdsBuiltIn()) {
        std::string shown = Language::getInstance().getProperty(key);
        if (!shown.empty()) {
            return shown;
        }
    }
    return std::string(LoginTexts::of(GlobalConfig::LANGUAGE, key));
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

std::string LoginRefusal::missingDetails() {
    return text("loginmissingdetails");
}

std::string LoginRefusal::securityRefusal() {
    return text("loginsecurity");
}

}  // namespace roulette
