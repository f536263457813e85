#pragma once

#include "ui/Language.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace roulette {

// Built-in English texts of keys that a casino's language document may lack, by key.
using EnglishTexts = std::span<const std::pair<std::string_view, std::string_view>>;

// The language document's entry of `key` when it has one, else `english`.
[[nodiscard]] inline std::string textOr(std::string_view key, std::string_view english) {
    std::string text = Language::getInstance().getProperty(key);
    return text.empty() ? std::string(english) : text;
}

// The language document's entry of `key` when it has one, else its text in `english`, so that a
// document without the key still reads; the empty text for a key in neither.
[[nodiscard]] inline std::string textOrBuiltIn(std::string_view key, EnglishTexts english) {
    for (const auto& [name, builtIn] : english) {
        if (name == key)
            return textOr(key, builtIn);
    }
    return Language::getInstance().getProperty(key);
}

}  // namespace roulette
