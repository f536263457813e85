/*
 * Holds the start screen's words in one constant table and answers look-ups by scanning it. The
 * list of codes, the test of a code and the fetch of its words read the same rows, so a language
 * added to the table appears in all three.
 */
#include "login/StartTexts.h"

#include <algorithm>
#include <iterator>

namespace roulette {
namespace {

// Rows are filled by position, in the declaration order of the struct, and nearly every field is a
// plain string, so two swapped entries would still compile. The first row is also the fallback.
const StartTexts kLanguages[] = {
    {"en",
     "FREE PLAY",
     "REAL PLAY",
     "CHOOSE YOUR TABLE",
     {{"social", "Relaxed play for every player"},
      {"black", "Classic table in black and gold"},
      {"brown", "Traditional wooden casino table"}},
     "PLEASE WAIT",
     "BACK",
     "VISIT THE CASINO",
     "Please enter a valid email address."},
    {"it",
     "GIOCA GRATIS",
     "GIOCO REALE",
     "SCEGLI IL TAVOLO",
     {{"social", "Gioco rilassato per tutti"},
      {"black", "Tavolo classico in nero e oro"},
      {"brown", "Tradizionale tavolo in legno"}},
     "ATTENDERE",
     "INDIETRO",
     "VISITA IL CASINÒ",
     "Inserisci un indirizzo e-mail valido."},
    {"de",
     "GRATIS SPIELEN",
     "MIT ECHTGELD",
     "WÄHLEN SIE IHREN TISCH",
     {{"social", "Entspannt spielen für alle"},
      {"black", "Klassischer Tisch in Schwarz-Gold"},
      {"brown", "Traditioneller Casino-Holztisch"}},
     "BITTE WARTEN",
     "ZURÜCK",
     "ZUM CASINO",
     "Bitte gültige E-Mail-Adresse eingeben."},
};

}  // namespace

std::vector<std::string> StartTexts::codes() {
    std::vector<std::string> all;
    std::transform(std::begin(kLanguages), std::end(kLanguages), std::back_inserter(all),
                   [](const StartTexts& texts) { return std::string(texts.code); });
    return all;
}

bool StartTexts::offered(std::string_view code) {
    return std::any_of(std::begin(kLanguages), std::end(kLanguages),
                       [code](const StartTexts& texts) { return code == texts.code; });
}

const StartTexts& StartTexts::of(std::string_view code) {
    // The match is exact: "EN" or "en-GB" finds no row and gets the English words. The reference
    // returned points into the constant table, so it stays valid after the call.
    const auto found = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                    [code](const StartTexts& texts) { return code == texts.code; });
    return found != std::end(kLanguages) ? *found : kLanguages[0];
}

}  // namespace roulette
