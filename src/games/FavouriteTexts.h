#pragma once

#include <string>
#include <string_view>

namespace roulette {

// The texts of the favourite bets: the language document's entry of the key when it has one,
// else the built-in English text, so that an operator's document without them still reads.
// Keys start with "favourites"; an unknown key gives the empty text.
class FavouriteTexts {
public:
    FavouriteTexts() = delete;

    [[nodiscard]] static std::string get(std::string_view key);
    // The text with "#name#", "#amount#", "#spot#", "#reason#", "#count#" or "#total#"
    // replaced by `value`.
    [[nodiscard]] static std::string with(std::string_view key, std::string_view placeholder, std::string_view value);
};

}  // namespace roulette
