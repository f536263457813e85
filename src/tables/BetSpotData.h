#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

namespace roulette {

// The bet-spot data document: the session and sitting words and one `betcode` per spot,
// with its index, payout multiplier, name and the numbers it wins on.
//
//   <gamedata><session>online</session><sitting>true</sitting>
//     <betcode id="109" payout="9" name="Corner 1/5" winners="1,2,4,5"/> ...</gamedata>
struct BetSpotData {
    struct BetCode {
        int id = 0;
        double payout = 0;
        std::string name;
        std::string winners;  // as in the document: numbers joined by ",", no blanks

        // True when `result` is one of the winners ("10" never matches 1).
        [[nodiscard]] bool winsOn(int result) const;
    };

    std::string session;
    std::string sitting;
    std::vector<BetCode> betcodes;  // in document order, only those whose id names a spot

    // The spots take their data only when the session is "online" and sitting is "true".
    [[nodiscard]] bool active() const { return session == "online" && sitting == "true"; }
    [[nodiscard]] const BetCode* find(int id) const;

    // Reads the document's root (its name is not examined). A `betcode` whose id is not a
    // decimal integer naming a spot (3 included) is skipped; a payout that is not a number
    // reads as not-a-number.
    [[nodiscard]] static BetSpotData parse(const pugi::xml_node& document);
    // The document a server sends for every spot of the catalogue at its standard payout,
    // session "online" and sitting "true".
    [[nodiscard]] static BetSpotData standard();
    // Writes the document under a root named `rootName` into `out` (replacing its content).
    void write(pugi::xml_document& out, const char* rootName = "gamedata") const;
};

}  // namespace roulette
