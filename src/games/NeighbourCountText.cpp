/*
 * Supplies the short texts about neighbour bets, each looked up in the language document by key,
 * with the count put in place of #count#.
 */
#include "games/NeighbourCountText.h"

#include "ui/Language.h"
#include "utilities/Utils.h"

namespace roulette {
namespace {

// An empty property counts as missing, so the built-in English text is used for it too.
std::string text(std::string_view key, std::string_view builtIn) {
    std::string found = Language::getInstance().getProperty(key);
    return found.empty() ? std::string(builtIn) : found;
}

}  // namespace

std::string NeighbourCountText::title() {
    return text("neighbourcounttitle", "NEIGHBOURS");
}

std::string NeighbourCountText::perSide(int count) {
    return Utils::replace(text("neighbourcountperside", "#count# EACH SIDE"), "#count#", std::to_string(count));
}

std::string NeighbourCountText::tapHint(int count) {
    return Utils::replace(text("neighbourtaphint", "TAP A NUMBER TO BET IT AND #count# EACH SIDE"), "#count#",
                          std::to_string(count));
}

}  // namespace roulette
