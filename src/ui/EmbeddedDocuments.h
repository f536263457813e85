#pragma once

#include <string_view>

namespace roulette {

// The built-in documents, compiled into the client from data/language.xml and
// data/style.xml (the studio serves the same files).
[[nodiscard]] std::string_view embeddedLanguageXml();
[[nodiscard]] std::string_view embeddedStyleXml();

}  // namespace roulette
