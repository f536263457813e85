/*
 * Finds a label in two steps: a spot index picks a key, and the key picks the language entry or
 * the English text from the table below. Buttons enter at the second step with their key.
 */
#include "games/TableLabels.h"

#include "ui/BuiltInText.h"

#include <array>
#include <utility>

namespace roulette {
namespace {

// The count is written out: raising it without adding a row would leave a pair with an empty key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kEnglish = {{
    {"tablelow", "1-18"},
    {"tableeven", "EVEN"},
    {"tableodd", "ODD"},
    {"tablehigh", "19-36"},
    {"tabledozen1", "1st 12"},
    {"tabledozen2", "2nd 12"},
    {"tabledozen3", "3rd 12"},
    {"tablecolumn", "2 to 1"},
    {"tablelogout", "LOGOUT"},
    {"tablesite", "SITE"},
    {"tablegameinprogress", "GAME IN PROGRESS"},
}};

// Spots that appear twice on the layout share a key, so 46 and 164 both read "1-18".
std::string_view outsideKey(int index) {
    switch (index) {
        case 40:
        case 41:
        case 42:
            return "tablecolumn";
        case 43:
            return "tabledozen1";
        case 44:
            return "tabledozen2";
        case 45:
            return "tabledozen3";
        case 46:
        case 164:
            return "tablelow";
        case 47:
        case 160:
            return "tableeven";
        case 50:
        case 163:
            return "tableodd";
        case 51:
        case 165:
            return "tablehigh";
        default:
            return {};
    }
}

}  // namespace

QString TableLabels::outside(int index) {
    const std::string_view key = outsideKey(index);
    return key.empty() ? QString() : text(key);
}

QString TableLabels::text(std::string_view key) {
    return QString::fromStdString(textOrBuiltIn(key, kEnglish));
}

}  // namespace roulette
