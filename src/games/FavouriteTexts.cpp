/*
 * Finds the wording of the favourite bets by key and fills a marker in it with a value. `with`
 * builds on `get`, so a filled-in text comes from the same choice between language document and
 * built-in table as a plain one.
 */
#include "games/FavouriteTexts.h"

#include "ui/BuiltInText.h"
#include "utilities/Utils.h"

#include <array>
#include <utility>

namespace roulette {
namespace {

// The size is written out: an extra pair needs a higher number to compile, while a number too high
// leaves empty pairs at the end. The texts for an invalid name and a full list repeat
// kMaxNameLength (20) and kMaxFavourites (10) in words, so they change together with those
// constants.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kEnglish = {{
    {"favouritestitle", "FAVOURITE BETS"},
    {"favouritesbutton", "FAV"},
    {"favouritessave", "SAVE"},
    {"favouritesrename", "RENAME"},
    {"favouritesedit", "EDIT"},
    {"favouritesdelete", "DELETE"},
    {"favouritesyes", "YES"},
    {"favouritesno", "NO"},
    {"favouriteshint", "TYPE A NAME TO SAVE THE BETS ON THE TABLE"},
    {"favouritesrenamehint", "TYPE THE NEW NAME OF #name#"},
    {"favouritesdetail", "BETS: #count#   TOTAL: #total#"},
    {"favouritesempty", "NO FAVOURITES YET"},
    {"favouritesinvalidname", "A NAME HAS 1 TO 20 CHARACTERS"},
    {"favouritesfull", "TEN FAVOURITES ARE SAVED: DELETE ONE FIRST"},
    {"favouritesnostakes", "THERE ARE NO BETS ON THE TABLE TO SAVE"},
    {"favouritesnameinuse", "ANOTHER FAVOURITE HAS THIS NAME"},
    {"favouritessaved", "SAVED AS #name#"},
    {"favouritesreplace", "A FAVOURITE NAMED #name# EXISTS. REPLACE IT WITH THE BETS ON THE TABLE?"},
    {"favouritesdeletequestion", "DELETE THE FAVOURITE #name#?"},
    {"favouritesnotplaced", "NOT PLACED FROM #name#:"},
    {"favouritesline", "#amount# ON #spot#: #reason#"},
    {"favouritesmore", "AND #count# MORE"},
    {"favouritesclosed", "FAVOURITES ARE PLACED WHILE BETS ARE OPEN"},
    {"favouritesnochip", "NO CHIP MAKES THIS AMOUNT"},
    {"favouritesnospot", "NOT ON THIS TABLE"},
}};

}  // namespace

std::string FavouriteTexts::get(std::string_view key) {
    return textOrBuiltIn(key, kEnglish);
}

// Each call fills one marker. A text with two, such as "favouritesdetail" with #count# and
// #total#, still holds the other afterwards.
std::string FavouriteTexts::with(std::string_view key, std::string_view placeholder, std::string_view value) {
    return Utils::replace(get(key), placeholder, value);
}

}  // namespace roulette
