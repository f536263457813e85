#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace roulette {

// The start screen's own words in each language the player may choose there. The screen shows
// before any language document is loaded, so its words are built in; the code chosen names the
// document the start-up then loads (`GlobalConfig::LANGUAGE`).
struct StartTexts {
    // One table version: its name (the version itself, shown as the table's name) and what it is.
    struct Table {
        const char* version;
        const char* description;
    };

    const char* code;  // "en", "it", "de"
    const char* freePlay;
    const char* realPlay;
    const char* chooseTable;
    Table tables[3];  // social, black, brown
    const char* pleaseWait;
    const char* back;
    const char* visitCasino;
    const char* invalidEmail;

    // The codes offered, in the order of the screen's buttons; the first is the default.
    [[nodiscard]] static std::vector<std::string> codes();
    [[nodiscard]] static bool offered(std::string_view code);
    // The words of `code`; those of the default for a code not offered.
    [[nodiscard]] static const StartTexts& of(std::string_view code);
};

}  // namespace roulette
