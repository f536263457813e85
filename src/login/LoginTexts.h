#pragma once

#include <string_view>

namespace roulette {

// The login form's own words in each language the start screen offers: the form shows before
// any language document is loaded, so its labels and refusals are built in, as the start
// screen's are (`StartTexts`).
class LoginTexts {
public:
    LoginTexts() = delete;

    // The text of a login key ("login…") in the language `code`; the English text for a code
    // not offered, the empty text for an unknown key.
    [[nodiscard]] static std::string_view of(std::string_view code, std::string_view key);
};

}  // namespace roulette
